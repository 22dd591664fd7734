// What the tool passes over without a word in a query definition file: a
// section or a key that stands twice (the first wins), and a gap in the
// numbered keys (nothing after it is read).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "query/ini_file.h"

namespace seltobat {

// The sections in file order, each once, named as at its first header.
std::vector<std::string> SectionNames(const std::vector<IniLine>& lines);

// The findings of that kind for one section (matched without regard to case).
std::vector<Finding> LayoutFindings(const std::vector<IniLine>& lines, std::string_view section);

}  // namespace seltobat
