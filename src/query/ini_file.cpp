/*
 * Turns INI text into a lookup table in two steps: Lines cuts the bytes into header and key
 * records, and Parse stores from them the first value of each key in the first section of each
 * name. ReadString builds its search key with the same Compose that Parse stored under, so the
 * folding must stay the same on both sides.
 */
#include "query/ini_file.h"

#include <set>

#include "common/name_case.h"
#include "platform/platform.h"

namespace seltobat {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view value) {
  // The size check keeps a value that is one lone quote, where front and back are the same
  // character.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::string UpperSectionName(std::string_view name) { return UpperName(name, AnsiCodePage()); }

std::string IniFile::Compose(std::string_view section, std::string_view key) const {
  // Key names are ASCII; folding them in the same way keeps one rule.
  std::string composed = UpperName(section, codePage_);
  // The NUL keeps the two names apart: without it, section "AB" with key "C" and section "A" with
  // key "BC" would share one entry.
  composed.push_back('\0');
  composed += UpperName(key, codePage_);
  return composed;
}

IniFile IniFile::Load(const std::string& path) {
  std::string content;
  if (!ReadFileBytes(path, content)) return IniFile(AnsiCodePage());
  return Parse(content);
}

std::vector<IniLine> IniFile::Lines(std::string_view content) {
  std::vector<IniLine> lines;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  std::string section;
  bool afterHeader = false;
  for (int number = 1; !content.empty(); ++number) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // The last line may have no line feed; npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    line = Trim(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // The last bracket closes the name, so "[a]b] x" gives "a]b" and the rest is dropped.
      size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;  // not a section header
      section = std::string(Trim(line.substr(1, close - 1)));
      afterHeader = true;
      lines.push_back({number, true, section, {}, {}});
      continue;
    }
    if (!afterHeader) continue;
    size_t equals = line.find('=');
    // Without "=" the count is npos, so the whole line becomes a key with an empty value.
    std::string_view key = Trim(line.substr(0, equals));
    std::string_view value = equals == std::string_view::npos
                                 ? std::string_view{}
                                 : Unquote(Trim(line.substr(equals + 1)));
    lines.push_back({number, false, section, std::string(key), std::string(value)});
  }
  return lines;
}

IniFile IniFile::Parse(std::string_view content) { return Parse(content, AnsiCodePage()); }

IniFile IniFile::Parse(std::string_view content, unsigned codePage) {
  IniFile ini(codePage);
  std::set<std::string, std::less<>> seenSections;
  bool inSection = false;  // false in a repeated section
  for (const IniLine& line : Lines(content)) {
    if (line.header) {
      // A repeated header makes insert report false, so its keys are skipped, even those the first
      // section lacks.
      inSection = seenSections.insert(UpperName(line.section, codePage)).second;
    } else if (inSection) {
      ini.values_.emplace(ini.Compose(line.section, line.key), line.value);  // the first one wins
    }
  }
  return ini;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const {
  auto found = values_.find(Compose(section, key));
  return found == values_.end() ? std::string() : found->second;
}

}  // namespace seltobat
