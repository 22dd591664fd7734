// A reader for INI files that follows the Windows private-profile conventions:
// section and key names match without regard to case (a to z, folded per
// character of the code page the file is read in: see UpperName), the first
// section and the first key of a name win, blanks around names and values are
// dropped, one pair of matching outer quotes is dropped from a value, lines
// that start with ";" are comments, CR LF or LF end a line, and a UTF-8 byte
// order mark at the start is ignored. Values are read whole.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace seltobat {

// One line of an INI file that names a section or a key, as written (names
// trimmed, the value trimmed and unquoted), repeated ones included.
struct IniLine {
  int number = 0;       // from 1
  bool header = false;  // a section header; key and value are empty then
  std::string section;  // the section it stands in
  std::string key;
  std::string value;
};

class IniFile {
 public:
  // Every header and every key line after the first header, in file order:
  // what Parse reads, and what it passes over.
  static std::vector<IniLine> Lines(std::string_view content);

  // A file that cannot be read gives an empty reader: every value reads empty.
  // Read in the system's code page (UpperSectionName).
  static IniFile Load(const std::string& path);
  static IniFile Parse(std::string_view content);
  // Read in codePage; 0: not known.
  static IniFile Parse(std::string_view content, unsigned codePage);

  // The value of key in section, or the empty text.
  std::string ReadString(std::string_view section, std::string_view key) const;

  // The code page the file is read in; 0: not known.
  unsigned codePage() const { return codePage_; }

 private:
  explicit IniFile(unsigned codePage) : codePage_(codePage) {}
  std::string Compose(std::string_view section, std::string_view key) const;

  unsigned codePage_;
  // Keys are stored folded to upper case: "SECTION" + '\0' + "KEY".
  std::map<std::string, std::string, std::less<>> values_;
};

// A section name as the reader compares it: folded in the code page in which
// the system reads INI files (Windows: the ANSI code page; elsewhere none is
// known). Two names match when these are equal.
std::string UpperSectionName(std::string_view name);

}  // namespace seltobat
