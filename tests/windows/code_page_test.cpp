// The batch file in a Japanese locale: Wine's programs then use code page
// 932 (Shift_JIS) as their OEM code page, and Wine's cmd reads batch files in
// it, a lead byte taking the next byte with it. The .exe writes for that code
// page; cmd calls the file and lists the variables. Every value comes back
// exactly, or the run ends with 11 and the earlier file stays; nothing runs.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

const std::vector<std::string> kJapanese = {"SELTOBAT_WINE_LOCALE=ja_JP.UTF-8"};
const std::string kPrefix = "SELRT_";

struct Variable {
  std::string name;  // behind the prefix
  std::string value;
};

// A value as SQLite's blob literal read as text, byte for byte.
std::string BytesExpression(const std::string& value) {
  std::string expression = "CAST(X'";
  for (unsigned char c : value) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", c);
    expression += hex;
  }
  return expression + "' AS TEXT)";
}

std::string QueryFile(const std::vector<Variable>& variables) {
  std::string select = "SQL001=SELECT ";
  std::string fields;
  for (size_t k = 0; k < variables.size(); ++k) {
    if (k > 0) select += ", ";
    select += BytesExpression(variables[k].value);
    char key[24];
    std::snprintf(key, sizeof key, "%02zu", k + 1);
    fields += "FELD" + std::string(key) + "=" + kPrefix + variables[k].name + "\r\n";
    fields += "FTYP" + std::string(key) + "=C\r\nFLEN" + key + "=10\r\n";
  }
  return "[RT]\r\n" + select + "\r\n" + fields;
}

ProcessResult RunInJapanese(const Sandbox& box, std::vector<std::string> args) {
  std::vector<std::string> argv = RunnerWords();
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, box.dir(), kJapanese);
}

ProcessResult RunTool(const Sandbox& box) {
  return RunInJapanese(box, {box.Path(box.exeName()), "RT", "out.bat", "cred.txt", ""});
}

// "NAME=value" lines of "set PREFIX", byte for byte.
std::map<std::string, std::string> Listing(const std::string& text) {
  std::map<std::string, std::string> listing;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=', kPrefix.size());
    if (!line.starts_with(kPrefix) || equals == std::string::npos) {
      listing[line] = "(not a variable)";
    } else {
      listing[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return listing;
}

TEST(JapaneseCodePage, WholeCharactersComeBackExactly) {
  // Shift_JIS lead bytes (81-9F, E0-FC) before "^" and "|", which are valid
  // second bytes, then cmd's special characters; real text whose second
  // bytes are "\" and "|"; single-byte katakana (A1-DF), which lead nothing.
  const std::vector<Variable> variables = {
      {"MEIER", "Meier \x81^& echo INJECTED \x81^> injected.txt"},
      {"PIPE", "a\x81|echo INJECTED"},
      {"LEADS", "\x81^&\x9f|<\xe0^>\xe0|\"\xfc\x4b%PATH%"},
      {"KATAKANA", "\x83\x5c\x83\x7c&echo INJECTED"},
      {"HALFWIDTH", "\xb1&\xdf|\xb1^"},
      {"CARETEND", "x\x81^"},
      {"PIPEEND", "x\xe0|"},
  };
  const Backend db = TestEnv::Get().Sqlite();
  Sandbox box;
  box.WriteCredentials(db);
  box.WriteQueryFile(db.dbSys, QueryFile(variables));
  const ProcessResult tool = RunTool(box);
  ASSERT_EQ(tool.status, 0) << tool.out;
  ASSERT_EQ(tool.out, "");

  box.Write("show.bat", "@echo off\r\ncall out.bat\r\nset " + kPrefix + "\r\n");
  const ProcessResult cmd = RunInJapanese(box, {"cmd", "/c", "show.bat"});
  EXPECT_EQ(cmd.status, 0);
  EXPECT_EQ(cmd.err, "");
  std::map<std::string, std::string> expected;
  for (const Variable& variable : variables) expected[kPrefix + variable.name] = variable.value;
  EXPECT_EQ(Listing(cmd.out), expected) << "whole listing:\n" << cmd.out;
  EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                   "seltobat.exe", "show.bat"}));
}

TEST(JapaneseCodePage, LeadByteWithoutSecondByteEnds11) {
  const std::string earlier = "@echo off\r\nset " + kPrefix + "V=earlier\r\n";
  struct Case {
    std::string value;
    std::string byte;  // the lead byte without a valid second byte, and where it stands
  } cases[] = {
      {"Meier \x81& echo INJECTED \x81> injected.txt", "0x81 im Wert an Stelle 7"},
      {"x\x81", "0x81 im Wert an Stelle 2"},
      {"x\x81\r\nset SELRT_JOINED=1 & echo INJECTED", "0x81 im Wert an Stelle 2"},
      {"\xc5\x91&echo INJECTED", "0x91 im Wert an Stelle 2"},  // "o" with double acute, UTF-8
      {"\x81 x", "0x81 im Wert an Stelle 1"},
  };
  for (const Case& c : cases) {
    const Backend db = TestEnv::Get().Sqlite();
    Sandbox box;
    box.WriteCredentials(db);
    box.WriteQueryFile(db.dbSys, QueryFile({{"V", c.value}}));
    box.Write("out.bat", earlier);
    const ProcessResult tool = RunTool(box);
    EXPECT_EQ(tool.status, 11) << c.value;
    EXPECT_EQ(tool.out, "Fehler beim Erstellen der Batchdatei\nFeld 1 (SELRT_V): das Byte " +
                            c.byte +
                            " beginnt in der Codepage 932 ein Zeichen ohne gueltiges zweites "
                            "Byte\n\n");
    EXPECT_EQ(box.Read("out.bat"), earlier);
    EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                     "seltobat.exe"}));
  }
}

// Names in the ANSI code page (932 here): ヂ (83 61) is no lower case of ア
// (83 41), as Windows' own INI reading has it. The section on the command line
// reaches the .exe through Wine as ヂ in 932; the variable is set under its
// own name, and a letter after the character still folds.
TEST(JapaneseCodePage, NamesFoldPerCharacter) {
  const Backend db = TestEnv::Get().Sqlite();
  Sandbox box;
  box.WriteCredentials(db);
  box.WriteQueryFile(db.dbSys,
                     "[\x83\x41]\r\nSQL001=SELECT 'a'\r\nFELD01=" + kPrefix +
                         "A\r\nFTYP01=C\r\nFLEN01=1\r\n"
                         "[\x83\x61]\r\nSQL001=SELECT 'b', 'c'\r\nFELD01=\x83\x61\r\nFTYP01=C\r\n"
                         "FLEN01=1\r\nFELD02=\x83\x61x\r\nFTYP02=C\r\nFLEN02=1\r\n");
  const ProcessResult tool =
      RunInJapanese(box, {box.Path(box.exeName()), "\xe3\x83\x82", "out.bat", "cred.txt", ""});
  ASSERT_EQ(tool.status, 0) << tool.out;
  EXPECT_EQ(tool.out, "");
  EXPECT_EQ(box.Read("out.bat"), "@echo off\r\nset \x83\x61=b\r\nset \x83\x61X=c\r\n");

  box.Write(
      "same.bat",
      "@echo off\r\ncall out.bat\r\nif \"%\x83\x61%-%\x83\x41%\"==\"b-\" (echo SAME) else (echo "
      "DIFFERENT)\r\n");
  const ProcessResult cmd = RunInJapanese(box, {"cmd", "/c", "same.bat"});
  EXPECT_EQ(cmd.out, "SAME\n");
}

}  // namespace
}  // namespace seltobat::test
