// Named classes of ASCII bytes, each defined once. A reader whose class
// differs on purpose (a SQL reader's word bytes take '$' and the bytes above
// 127 that its session reads as letters) names its own beside these.
#pragma once

namespace seltobat {

constexpr bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsOctalDigit(unsigned char c) { return c >= '0' && c <= '7'; }
constexpr bool IsHexDigit(unsigned char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool IsAsciiLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLetter(unsigned char c) { return IsAsciiLower(c) || IsAsciiUpper(c); }
// What a plain ASCII name begins with: a letter or '_'.
constexpr bool IsNameStart(unsigned char c) { return IsAsciiLetter(c) || c == '_'; }
// What it goes on with: letters, digits and '_'.
constexpr bool IsNameByte(unsigned char c) { return IsNameStart(c) || IsAsciiDigit(c); }

}  // namespace seltobat
