// Splits text into lines the way the readers under test document it: LF ends
// a line, one CR before it belongs to the line end.
#pragma once

#include <string_view>
#include <vector>

namespace seltobat::fuzz {

inline std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace seltobat::fuzz
