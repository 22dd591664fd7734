// What the tool knows of the bytes of Windows code pages: which code pages it
// knows, and in the double-byte ones which bytes begin a character of two and
// which may follow them. The batch encoding and the folding of names read it.
#pragma once

#include <vector>

namespace seltobat {

inline constexpr unsigned kUtf8CodePage = 65001;
inline constexpr unsigned kGb18030CodePage = 54936;

enum class CodePageKind {
  kUnknown,     // a code page the tool does not know
  kSingleByte,  // every byte below 128 is an ASCII character of its own (UTF-8 too)
  kDoubleByte,  // 932, 936, 949, 950, 1361, 54936: a lead byte takes the next byte with it
};

// What kind of code page number is.
CodePageKind KindOfCodePage(unsigned number);
// The numbers the tool knows, in ascending order.
std::vector<unsigned> KnownCodePages();
inline bool IsMultiByteCodePage(unsigned number) {
  return KindOfCodePage(number) == CodePageKind::kDoubleByte;
}

// Lead and second bytes of the double-byte code pages, as Windows' tables
// have them (IsDBCSLeadByteEx; the second bytes of the characters they
// define). False for every byte of any other code page.
bool IsLeadByte(unsigned codePage, unsigned char byte);
bool IsSecondByte(unsigned codePage, unsigned char byte);

}  // namespace seltobat
