// How the command interpreter reads one line of a batch file, written apart
// from the tool's encoder (delayed expansion off, as it is by default):
//  0. reading the line: a LF or a Ctrl-Z (byte 26) ends it, and what follows
//     is read as a line of its own;
//  1. percent: "%%" gives "%", a lone "%" starts a variable expansion;
//  2. outside quotes "^" takes the next character as it is, & | < > end the
//     command or redirect it, a " switches quoting on; inside quotes
//     everything is plain and a " switches it off. A line ending in a lone
//     caret would join the next one.
// Read gives the text the command then sees, or nothing when the line would
// expand a variable, run a further command, redirect, or join the next line,
// or would be cut into two lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seltobat::fuzz {

inline std::optional<std::string> ReadBatchLine(std::string_view line) {
  if (line.find_first_of("\n\x1a") != std::string_view::npos) return std::nullopt;
  std::string expanded;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      expanded += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '%') {
      expanded += '%';
      ++i;
    } else {
      return std::nullopt;
    }
  }
  std::string text;
  bool quoted = false;
  for (size_t i = 0; i < expanded.size(); ++i) {
    const char c = expanded[i];
    if (c == '"') {
      quoted = !quoted;
      text += c;
    } else if (quoted) {
      text += c;
    } else if (c == '^') {
      if (++i == expanded.size()) return std::nullopt;
      text += expanded[i];
    } else if (c == '&' || c == '|' || c == '<' || c == '>') {
      return std::nullopt;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace seltobat::fuzz
