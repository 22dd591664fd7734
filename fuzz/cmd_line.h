// How the command interpreter reads one line of a batch file, written apart
// from the tool's encoder (delayed expansion off, as it is by default):
//  0. reading the line: a LF or a Ctrl-Z (byte 26) ends it, and what follows
//     is read as a line of its own. In a double-byte code page (here 932,
//     Shift_JIS) a lead byte takes the next byte with it, whatever that byte
//     is: a lead byte before the line end joins the next line;
//  1. percent: "%%" gives "%", a lone "%" starts a variable expansion;
//  2. outside quotes "^" takes the next character as it is, & | < > end the
//     command or redirect it, a " switches quoting on; inside quotes
//     everything is plain and a " switches it off. A line ending in a lone
//     caret would join the next one. A character of two bytes is plain.
// Read gives the text the command then sees, or nothing when the line would
// expand a variable, run a further command, redirect, or join the next line,
// or would be cut into two lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seltobat::fuzz {

enum class Reader { kSingleByte, kShiftJis };

// Shift_JIS lead bytes, as Windows' code page 932 has them.
inline bool IsShiftJisLead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

inline std::optional<std::string> ReadBatchLine(std::string_view line,
                                                Reader reader = Reader::kSingleByte) {
  // The line's characters: one byte each, or a lead byte with the next one.
  std::vector<std::string_view> chars;
  for (size_t i = 0; i < line.size();) {
    const size_t length = reader == Reader::kShiftJis && IsShiftJisLead(line[i]) ? 2 : 1;
    if (i + length > line.size()) return std::nullopt;  // takes the line end with it
    chars.push_back(line.substr(i, length));
    i += length;
  }
  const auto is = [](std::string_view c, char plain) { return c.size() == 1 && c[0] == plain; };
  std::vector<std::string_view> expanded;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (is(chars[i], '\n') || is(chars[i], '\x1a')) return std::nullopt;
    if (!is(chars[i], '%')) {
      expanded.push_back(chars[i]);
    } else if (i + 1 < chars.size() && is(chars[i + 1], '%')) {
      expanded.push_back(chars[i]);
      ++i;
    } else {
      return std::nullopt;
    }
  }
  std::string text;
  bool quoted = false;
  for (size_t i = 0; i < expanded.size(); ++i) {
    const std::string_view c = expanded[i];
    if (is(c, '"')) {
      quoted = !quoted;
      text += c;
    } else if (quoted) {
      text += c;
    } else if (is(c, '^')) {
      if (++i == expanded.size()) return std::nullopt;
      text += expanded[i];
    } else if (is(c, '&') || is(c, '|') || is(c, '<') || is(c, '>')) {
      return std::nullopt;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace seltobat::fuzz
