/*
 * Turns UTF-16 units into UTF-8 and examines UTF-8 text character by character. CodePointAt is the
 * one decoder: the searches, the tail check and the UTF-16 count rely on the length it returns,
 * where 0 means that no character begins there. It accepts a surrogate's three bytes, so each
 * caller decides whether to refuse them.
 */
#include "common/unicode.h"

#include <cstdio>

namespace seltobat {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::string Utf16ToUtf8(const std::uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char32_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate too: see FindLoneSurrogate
    }
  }
  return out;
}

// The position must lie inside the text, since the lead byte is read before any length check.
CodePoint CodePointAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(k) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its least 0x800, and
  // F4 90 80 80 to 0x110000.
  if (value < least || value > 0x10FFFF) return {};
  return {value, length};
}

size_t FindLoneSurrogate(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const CodePoint c = CodePointAt(text, at);
    if (c.length == 0) {
      // Steps over one bad byte only, so that a surrogate right behind it is still found.
      ++at;
      continue;
    }
    if (IsSurrogate(c.value)) return at;
    at += c.length;
  }
  return std::string_view::npos;
}

size_t FindInvalidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const CodePoint c = CodePointAt(text, at);
    if (c.length == 0 || IsSurrogate(c.value)) return at;
    at += c.length;
  }
  return std::string_view::npos;
}

size_t UnfinishedTail(std::string_view text) {
  // A lead byte among the last three whose bytes up to the end, with the
  // smallest bytes that could follow, make a character.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const size_t at = text.size() - back;
    const auto lead = static_cast<unsigned char>(text[at]);
    if ((lead & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The character is already complete, perhaps with stray continuation bytes after it, so
    // nothing is left to finish.
    if (length <= back) return 0;
    // The second byte's least value: E0 and F0 have a higher one, lest the
    // form be overlong.
    for (const char second : {'\x80', '\x90', '\xA0'}) {
      std::string finished(text.substr(at));
      // Only a lone lead byte needs a trial second byte; otherwise the real one stays and padding
      // fills the rest. E2 82 becomes E2 82 80, a valid character, so 2 is returned; ED A0 can
      // only become a surrogate and gives 0.
      if (back == 1) finished += second;
      finished.resize(length, '\x80');
      const CodePoint c = CodePointAt(finished, 0);
      if (c.length == length && !IsSurrogate(c.value)) return back;
    }
    return 0;
  }
  return 0;
}

std::string CodePointName(char32_t value) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(value));
  return name;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t at = 0; at < utf8.size();) {
    const CodePoint c = CodePointAt(utf8, at);
    units += c.value >= 0x10000 ? 2 : 1;
    // A byte that begins no character counts as one unit and is passed alone, so the loop always
    // advances.
    at += c.length == 0 ? 1 : c.length;
  }
  return units;
}

}  // namespace seltobat
