// A reader for INI files that follows the Windows private-profile conventions:
// section and key names match without regard to case (a to z), the first
// section and the first key of a name win, blanks around names and values are
// dropped, one pair of matching outer quotes is dropped from a value, lines
// that start with ";" are comments, CR LF or LF end a line, and a UTF-8 byte
// order mark at the start is ignored. Values are read whole.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace seltobat {

class IniFile {
 public:
  // A file that cannot be read gives an empty reader: every value reads empty.
  static IniFile Load(const std::string& path);
  static IniFile Parse(std::string_view content);

  // The value of key in section, or the empty text.
  std::string ReadString(std::string_view section, std::string_view key) const;

 private:
  // Keys are stored folded to upper case: "SECTION" + '\0' + "KEY".
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace seltobat
