// Unicode text written in a code page, as the system converts it.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

struct CodePageText {
  bool available = false;  // the system can write this code page
  std::string bytes;
  // Where in the input the first character stands that the code page does
  // not have; npos when every character was written.
  size_t missingAt = std::string_view::npos;
};

// The UTF-8 text (valid, see IsValidUtf8) in codePage's bytes: never a best
// fit or a replacement character. Windows: the system's tables. Elsewhere:
// iconv, and in a single-byte code page the bytes that its table leaves
// without a character stand for the control characters U+0080 to U+009F of
// the same number, as they do on Windows (1252's 0x81, 0x8D, 0x8F, 0x90, 0x9D).
CodePageText ConvertFromUtf8(std::string_view utf8, unsigned codePage);

}  // namespace seltobat
