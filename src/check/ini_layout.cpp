#include "check/ini_layout.h"

#include <map>

#include "common/text.h"
#include "query/ini_file.h"
#include "sql/key_name.h"

namespace seltobat {
namespace {

struct Numbered {
  const char* prefix;
  int width;
  int last;
};
// FTYPnn and FLENnn are not here: a field whose entry the list no longer
// reaches is reported by the field check.
constexpr Numbered kNumbered[] = {{"SQL", 3, 999}, {"FELD", 2, 99}};

// A gap: the first key of the list that is missing or empty, while a later
// one has a value that is therefore never read.
void GapFindings(const std::map<std::string, std::string>& keys, std::vector<Finding>& findings) {
  for (const Numbered& list : kNumbered) {
    const auto value = [&](int index) {
      auto found = keys.find(KeyName(list.prefix, list.width, index));
      return found == keys.end() ? std::string() : found->second;
    };
    int end = 1;
    while (end <= list.last && !value(end).empty()) ++end;
    for (int later = end + 1; later <= list.last; ++later) {
      if (value(later).empty()) continue;
      findings.push_back(Error(KeyName(list.prefix, list.width, end) +
                               " fehlt oder ist leer: " + KeyName(list.prefix, list.width, later) +
                               " und was folgt wird nie gelesen"));
      break;
    }
  }
}

}  // namespace

std::vector<std::string> SectionNames(const std::vector<IniLine>& lines) {
  std::vector<std::string> names;
  std::map<std::string, bool> seen;
  for (const IniLine& line : lines) {
    if (line.header && seen.emplace(UpperSectionName(line.section), true).second) {
      names.push_back(line.section);
    }
  }
  return names;
}

std::vector<Finding> LayoutFindings(const std::vector<IniLine>& lines, std::string_view section) {
  const std::string wanted = UpperSectionName(section);
  std::vector<Finding> findings;
  std::map<std::string, int> keyLines;      // upper-case key -> line of its first entry
  std::map<std::string, std::string> keys;  // upper-case key -> its first value
  int headers = 0;
  for (const IniLine& line : lines) {
    if (UpperSectionName(line.section) != wanted) continue;
    if (line.header) {
      if (++headers == 2) {
        findings.push_back(Note("die Sektion steht noch einmal in Zeile " +
                                std::to_string(line.number) +
                                ": es gilt die erste, was dort steht wird nie gelesen"));
      }
      continue;
    }
    if (headers > 1) continue;
    const std::string key = UpperAscii(line.key);
    auto [first, added] = keyLines.emplace(key, line.number);
    if (added) {
      keys.emplace(key, line.value);
    } else {
      findings.push_back(Note(line.key + " steht zweimal (Zeilen " + std::to_string(first->second) +
                              " und " + std::to_string(line.number) + "): es gilt die erste"));
    }
  }
  GapFindings(keys, findings);
  return findings;
}

}  // namespace seltobat
