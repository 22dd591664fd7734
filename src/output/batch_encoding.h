// How a value is written into a "set NAME=value" line of a Windows batch file
// so that running the line sets exactly the value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seltobat {

// How cmd splits a line into characters: it reads the batch file in the
// console's code page. In a double-byte code page a lead byte takes the next
// byte as its second half, whatever that byte is, so such a character must go
// into the file whole and nothing may be put between its bytes.
class BatchCodePage {
 public:
  // A code page the encoder knows: single-byte ones with ASCII in the lower
  // half, UTF-8 (65001), and 932, 936, 949, 950, 1361 and 54936. Nothing for
  // any other.
  static std::optional<BatchCodePage> Known(unsigned number);
  // The numbers Known takes, in ascending order.
  static std::vector<unsigned> KnownNumbers();
  // A single-byte code page whose lower half the system has shown to be ASCII.
  static BatchCodePage SingleByte(unsigned number);
  // The reader's code page is not known: a value is written only where it
  // reads the same in every code page above (see FindBrokenCharacter).
  static BatchCodePage Any();

  unsigned number() const { return number_; }  // 0 for Any
  // True for the double-byte code pages: a character may take two or more bytes.
  bool multiByte() const { return kind_ == Kind::kDoubleByte; }
  // The length of the whole character that begins at text[at]; 0 when the
  // bytes there begin no whole character (a lead byte without a valid second
  // byte). Always 1 outside the double-byte code pages.
  size_t CharacterLength(std::string_view text, size_t at) const;

 private:
  enum class Kind { kSingleByte, kDoubleByte, kAny };
  BatchCodePage(Kind kind, unsigned number) : kind_(kind), number_(number) {}
  Kind kind_;
  unsigned number_;
};

// Where the value (up to a zero byte) holds a byte that cmd, reading in the
// code page, would join with what follows it: a lead byte without a valid
// second byte, or with Any, a byte above 127 before a character that the
// encoding writes with a caret, doubles or replaces, or at the end. npos when
// there is none; such a value cannot be written.
size_t FindBrokenCharacter(std::string_view text, const BatchCodePage& codePage);

// "%" doubled; ^ & | < > and " behind a caret; CR, LF and Ctrl-Z (byte 26)
// become one blank each, so the variable keeps to its line and nothing after
// them runs as a command; a zero byte ends the value. A character of a
// double-byte code page is copied whole. The text must hold no broken
// character (FindBrokenCharacter).
std::string EncodeBatchText(std::string_view text, const BatchCodePage& codePage);
// The same, appended to out.
void AppendBatchText(std::string& out, std::string_view text, const BatchCodePage& codePage);
// The length of the encoded text, without building it.
size_t EncodedBatchLength(std::string_view text, const BatchCodePage& codePage);

// cmd.exe reads at most this many characters of a batch line.
constexpr size_t kMaxBatchLine = 8191;

}  // namespace seltobat
