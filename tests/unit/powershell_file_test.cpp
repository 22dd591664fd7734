// The PowerShell form: its bytes, what it refuses, and the round trip through
// a reader written from PowerShell's own rules (PowerShell itself is not in
// Debian's packages): the file must read back as exactly one
// SetEnvironmentVariable call per field with exactly the values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "output/powershell_file.h"
#include "output/write_cmd_file.h"
#include "shell_values.h"

namespace seltobat {
namespace {

using test::ShellValue;
using test::ShellValues;

// UTF-8, strictly (no overlong forms, surrogates or code points above
// U+10FFFF); false for anything else, as PowerShell would read a replacement
// character there.
bool DecodeUtf8(const std::string& bytes, std::u32string& out) {
  for (size_t at = 0; at < bytes.size();) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const size_t length = b(0) < 0x80 ? 1 : b(0) >= 0xf0 ? 4 : b(0) >= 0xe0 ? 3 : 2;
    if (at + length > bytes.size() || (b(0) >= 0x80 && b(0) < 0xc2) || b(0) > 0xf4) return false;
    char32_t c = length == 1 ? b(0) : b(0) & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
      if ((b(k) & 0xc0) != 0x80) return false;
      c = (c << 6) | (b(k) & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
    out += c;
    at += length;
  }
  return true;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

// PowerShell's tokenizer: a single-quoted string opens at any of these, ends
// at one that the next character does not follow as another of them, and two
// in a row give the second. Nothing else is special in it: CR and LF stand
// for themselves.
bool IsSingleQuote(char32_t c) { return c == U'\'' || (c >= 0x2018 && c <= 0x201b); }

class ScriptReader {
 public:
  explicit ScriptReader(std::u32string text) : text_(std::move(text)) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool Expect(const std::u32string& literal) {
    if (text_.compare(at_, literal.size(), literal) != 0) return false;
    at_ += literal.size();
    return true;
  }
  bool SingleQuoted(std::u32string& out) {
    if (AtEnd() || !IsSingleQuote(text_[at_])) return false;
    ++at_;
    while (at_ < text_.size()) {
      char32_t c = text_[at_++];
      if (IsSingleQuote(c)) {
        if (at_ == text_.size() || !IsSingleQuote(text_[at_])) return true;
        c = text_[at_++];
      }
      out += c;
    }
    return false;  // no end: PowerShell reports an incomplete string
  }

 private:
  std::u32string text_;
  size_t at_ = 0;
};

// The name and value pairs that the script sets, or an error: a script that
// is anything but such lines fails to read.
struct Script {
  std::string error;
  std::vector<std::pair<std::string, std::string>> variables;
};

Script ReadScript(const std::string& bytes) {
  Script script;
  std::u32string text;
  if (bytes.rfind("\xef\xbb\xbf", 0) != 0) {
    script.error = "no byte order mark";
  } else if (!DecodeUtf8(bytes.substr(3), text)) {
    script.error = "not UTF-8";
  }
  ScriptReader reader(text);
  while (script.error.empty() && !reader.AtEnd()) {
    std::u32string name, value, target;
    if (!reader.Expect(U"[Environment]::SetEnvironmentVariable(") || !reader.SingleQuoted(name) ||
        !reader.Expect(U", ") || !reader.SingleQuoted(value) || !reader.Expect(U", ") ||
        !reader.SingleQuoted(target) || target != U"Process" || !reader.Expect(U")\r\n")) {
      script.error = "not a SetEnvironmentVariable line";
    } else {
      script.variables.emplace_back(EncodeUtf8(name), EncodeUtf8(value));
    }
  }
  return script;
}

std::string Line(const std::string& quotedName, const std::string& quotedValue) {
  return "[Environment]::SetEnvironmentVariable(" + quotedName + ", " + quotedValue +
         ", 'Process')\r\n";
}

TEST(PowerShellFile, OneCallPerFieldAfterTheByteOrderMark) {
  const std::string bom = "\xef\xbb\xbf";
  struct Case {
    std::string value, quoted;
  } cases[] = {
      {"123", "'123'"},
      {"", "''"},
      {"O'Brien", "'O''Brien'"},
      {"''", "''''''"},
      {"\xe2\x80\x98x\xe2\x80\x99", "'\xe2\x80\x98\xe2\x80\x98x\xe2\x80\x99\xe2\x80\x99'"},
      {"\xe2\x80\x9a\xe2\x80\x9b", "'\xe2\x80\x9a\xe2\x80\x9a\xe2\x80\x9b\xe2\x80\x9b'"},
      {"$HOME `x` %P% !x \"", "'$HOME `x` %P% !x \"'"},
      {"a\rb\nc\r\n", "'a\rb\nc\r\n'"},
      {"M\xc3\xbcller \xf0\x9f\x98\x80", "'M\xc3\xbcller \xf0\x9f\x98\x80'"},
      {"\xe2\x80\x9c\xe2\x80\x9d", "'\xe2\x80\x9c\xe2\x80\x9d'"},  // double quotes: as they are
      {std::string("cut\0here", 8), "'cut'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PowerShellFileContent({"V"}, {c.value}), bom + Line("'V'", c.quoted)) << c.value;
  }
  EXPECT_EQ(PowerShellFileContent({}, {}), bom);
  EXPECT_EQ(PowerShellFileContent({"KDNR", "A'B"}, {"123", "x"}),
            bom + Line("'KDNR'", "'123'") + Line("'A''B'", "'x'"));
}

TEST(PowerShellFile, NamesThatSetEnvironmentVariableRefuses) {
  struct Case {
    std::string name, message;
  } cases[] = {
      {"",
       "Feld 2: der Name '' kann nicht mit SetEnvironmentVariable gesetzt werden (er ist "
       "leer)"},
      {"A=B",
       "Feld 2: der Name 'A=B' kann nicht mit SetEnvironmentVariable gesetzt werden (er "
       "enthaelt =)"},
      {"=A",
       "Feld 2: der Name '=A' kann nicht mit SetEnvironmentVariable gesetzt werden (er "
       "enthaelt =)"},
      {"GR\xc3\x96SSE",
       "Feld 2: der Name 'GR\xc3\x96SSE' kann nicht mit SetEnvironmentVariable "
       "gesetzt werden (nur ASCII-Zeichen sind erlaubt)"},
      {std::string("A\0B", 3),
       "Feld 2: der Name 'A' kann nicht mit SetEnvironmentVariable "
       "gesetzt werden (er enthaelt ein Null-Byte)"},
      {std::string(32767, 'N'), "Feld 2: der Name '" + std::string(32767, 'N') +
                                    "' kann nicht mit SetEnvironmentVariable gesetzt werden (er "
                                    "ist zu lang)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PowerShellNameProblem(1, c.name), c.message);
    try {
      PowerShellFileContent({"A", c.name}, {"x", "y"});
      ADD_FAILURE() << c.name;
    } catch (const BatchLineError& error) {
      EXPECT_EQ(error.status(), 11);
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  for (const std::string& name : std::vector<std::string>{
           "A", "1X", "A B", "A'B", "$x", "%P%", "a-b.c", "UID", "_", std::string(32766, 'N')}) {
    EXPECT_EQ(PowerShellNameProblem(0, name), "") << name;
  }
}

// .NET refuses a value of 32767 UTF-16 code units or more; a character above
// U+FFFF counts two.
TEST(PowerShellFile, ValuesTooLongOrNotUtf8) {
  const std::string emoji = "\xf0\x9f\x98\x80";
  std::string emojis;
  for (int i = 0; i < 16383; ++i) emojis += emoji;  // 32766 code units
  for (const std::string& fits :
       {std::string(32766, 'v'), emojis, std::string(32766, 'v') + std::string("\0tail", 5)}) {
    EXPECT_NO_THROW(PowerShellFileContent({"V"}, {fits}));
  }
  struct Case {
    std::string value, message;
  } cases[] = {
      {std::string(32767, 'v'),
       "Feld 1 (V): der Wert waere 32767 Zeichen lang, erlaubt sind 32766"},
      {emojis + "v", "Feld 1 (V): der Wert waere 32767 Zeichen lang, erlaubt sind 32766"},
      {emojis + emoji, "Feld 1 (V): der Wert waere 32768 Zeichen lang, erlaubt sind 32766"},
      // More bytes than any value that fits: perhaps read only so far.
      {std::string(3 * 32766 + 1, 'v'),
       "Feld 1 (V): der Wert waere mehr als 32766 Zeichen lang, erlaubt sind 32766"},
      {"Caf\xe9", "Feld 1 (V): das Byte 0xE9 im Wert an Stelle 4 ist kein gueltiges UTF-8"},
      {"x\xed\xa0\xbd", "Feld 1 (V): das Byte 0xED im Wert an Stelle 2 ist kein gueltiges UTF-8"},
      {"ab\xe2\x80", "Feld 1 (V): das Byte 0xE2 im Wert an Stelle 3 ist kein gueltiges UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      PowerShellFileContent({"V"}, {c.value});
      ADD_FAILURE() << c.message;
    } catch (const BatchLineError& error) {
      EXPECT_EQ(error.status(), 11);
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(PowerShellFile, RoundTripThroughPowerShellsQuotingRules) {
  std::vector<std::string> names, values;
  for (const ShellValue& v : ShellValues()) {
    names.push_back(v.name);
    values.push_back(v.value);
  }
  // Names with quotes of every kind, and what cmd or a shell would read.
  for (const std::string name : {"A'B", "'", "''", "$x", "%P% !x! `a`", "A B", "1"}) {
    names.push_back(name);
    values.push_back("v " + name);
  }
  const Script script = ReadScript(PowerShellFileContent(names, values));
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.variables.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    EXPECT_EQ(script.variables[k].first, names[k]);
    EXPECT_EQ(script.variables[k].second, std::string(WrittenPart(values[k]))) << names[k];
  }
}

// The reader itself: it must catch a quote left single, an unended string and
// anything after a call.
TEST(PowerShellFile, TheReaderRefusesWhatPowerShellWouldReadOtherwise) {
  const std::string bom = "\xef\xbb\xbf";
  for (const std::string& broken :
       {Line("'V'", "'O'Brien'"), Line("'V'", "'\xe2\x80\x99'"), Line("'V'", "'a''"),
        Line("'V'", "'a'") + "; x", Line("'V'", "'a'").substr(0, 50)}) {
    EXPECT_NE(ReadScript(bom + broken).error, "") << broken;
  }
  EXPECT_NE(ReadScript(Line("'V'", "'a'")).error, "");  // no byte order mark
  EXPECT_EQ(ReadScript(bom + Line("'V'", "'a'")).variables.size(), 1u);
  // Two quotes of different kinds read as the second.
  EXPECT_EQ(ReadScript(bom + Line("'V'", "'\xe2\x80\x98'x'")).variables.at(0).second, "'x");
}

}  // namespace
}  // namespace seltobat
