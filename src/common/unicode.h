// Unicode text as the tool carries it: UTF-8 bytes in a std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace seltobat {

// UTF-16 code units (as drivers hand out SQLWCHAR) as UTF-8. A surrogate
// without its partner is kept as its own three bytes (ED A0..BF xx), which no
// valid UTF-8 holds, so that a later step can name it instead of losing it.
std::string Utf16ToUtf8(const std::uint16_t* units, size_t count);

// One character of a UTF-8 text: its code point and how many bytes it takes;
// length 0 where the bytes at `at` begin no character (a lone surrogate's
// three bytes read as that surrogate, with length 3).
struct CodePoint {
  char32_t value = 0;
  size_t length = 0;
};
CodePoint CodePointAt(std::string_view text, size_t at);

// Where the first surrogate without its partner stands; npos for none.
size_t FindLoneSurrogate(std::string_view text);

// Where text stops being UTF-8 (a lone surrogate's three bytes included);
// npos when it is UTF-8 throughout. Strict: no overlong form, nothing above
// U+10FFFF, no lone continuation byte, no sequence cut short.
size_t FindInvalidUtf8(std::string_view text);

// How many bytes at the end of text begin a character that more bytes could
// still finish (a value read only so far may stop inside one); 0 for none.
size_t UnfinishedTail(std::string_view text);

// Whether text is UTF-8 throughout (lone surrogates are not).
inline bool IsValidUtf8(std::string_view text) {
  return FindInvalidUtf8(text) == std::string_view::npos;
}

// "U+00FC", "U+1F600".
std::string CodePointName(char32_t value);

// How many UTF-16 code units the text takes (a character above U+FFFF: two),
// as Windows counts the length of a text.
size_t Utf16Length(std::string_view utf8);

}  // namespace seltobat
