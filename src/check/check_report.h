// The check's console report: a line per section when all is well, a line per
// finding otherwise, and a last line with the counts.
#pragma once

#include <string>
#include <vector>

#include "check/section_check.h"

namespace seltobat {

// The lines of one section; with details, the result's columns beside the
// field names.
std::string SectionLines(const SectionReport& report, bool details);

struct CheckCounts {
  int sections = 0;
  int sectionsWithErrors = 0;
  int errors = 0;
  int notes = 0;
};
void Count(const SectionReport& report, CheckCounts& counts);
std::string CountsLine(const CheckCounts& counts);

}  // namespace seltobat
