// Values for the round trips of the shell forms: those of the batch file's
// tables (what cmd would take apart), the quotes of the shells, line ends, a
// zero byte, umlauts and a character above U+FFFF. Names are shell names.
#pragma once

#include <string>
#include <vector>

namespace seltobat::test {

struct ShellValue {
  std::string name;
  std::string value;    // as the database gives it
  std::string written;  // what the reader must get: the value up to a zero byte
};

inline std::string PrintableAscii() {
  std::string all;
  for (char c = ' '; c <= '~'; ++c) all += c;
  return all;
}

inline const std::vector<ShellValue>& ShellValues() {
  static const std::vector<ShellValue> values = [] {
    const std::vector<std::string> plain = {
        // the batch file's tables
        PrintableAscii(), "123", "", "  two blanks  ", "%PATH%", "%~1", "%0 %1 %* %~dp0 %~nx1", "%",
        "%%", "100%", "^", "a^", "^^^", "x^ ", "^\"", "\"", "\"a & b", "a\"^", "\"\"\"a\"\"",
        "\"&echo INJECTED", "a&echo INJECTED&b", "&&echo INJECTED||echo INJECTED",
        "x|echo INJECTED", ">injected.txt <nul 2>&1", ") else (echo INJECTED", "!PATH! !x", "!",
        "   lead", "trail   ", "   ", "=", "a==b=c", "=x", " \"^%PATH%^\"&|<>=^ ",
        "abc\x1a"
        "echo X",
        "\t",
        // the shells' quotes and expansions
        "O'Brien", "'", "''", "'''a'", "a'", "'\\''", "\\", "a\\", "$HOME", "${HOME}", "$",
        "$(echo INJECTED)", "`echo INJECTED`", "`", "\"$HOME\"", "*", "~", "#", "; echo INJECTED",
        "\x7f",
        // PowerShell's single quotes: U+2018, U+2019, U+201A, U+201B, and mixed
        "\xe2\x80\x98", "\xe2\x80\x99", "\xe2\x80\x9a", "\xe2\x80\x9b", "\xe2\x80\x98x\xe2\x80\x99",
        "'\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9a\xe2\x80\x9b'", "\xe2\x80\x9b'", "a\xe2\x80\x99",
        // line ends, kept exactly
        "a\rb", "a\nb", "a\r\nb", "\r\n", "\n", "\r", "line1\r\nline2\n", "\n\nx\n\n",
        "') ; echo INJECTED\r\n[Environment]::SetEnvironmentVariable('X', 'Y', 'Process')",
        "'\nexport INJECTED='1",
        // umlauts and a character above U+FFFF
        "M\xc3\xbcller Stra\xc3\x9f"
        "e",
        "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc", "\xf0\x9f\x98\x80",
        "a\xf0\x9f\x98\x80'\xf0\x9f\x98\x80", "\xe2\x82\xac 5"};
    std::vector<ShellValue> list;
    for (const std::string& value : plain) {
      list.push_back({"V" + std::to_string(list.size() + 1), value, value});
    }
    // A zero byte ends the value, as in the batch file.
    list.push_back({"V" + std::to_string(list.size() + 1), std::string("cut\0here", 8), "cut"});
    list.push_back({"V" + std::to_string(list.size() + 1), std::string("\0after", 6), ""});
    return list;
  }();
  return values;
}

}  // namespace seltobat::test
