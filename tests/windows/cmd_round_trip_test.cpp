// The batch file read back by a real command interpreter: Wine's cmd calls it
// from another batch file and lists the variables, and every value must come
// back exactly. Printable ASCII only: Wine's cmd reads batch files in a fixed
// code page of its own, so non-ASCII bytes are not compared here.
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

// Every name begins with it, so that "set SELRT_" lists exactly these.
const std::string kPrefix = "SELRT_";

struct Variable {
  std::string name;  // behind the prefix
  std::string value;
};

std::string PrintableAscii() {
  std::string all;
  for (char c = ' '; c <= '~'; ++c) all += c;
  return all;
}

// Values that cmd would take apart if the encoding left a gap.
const std::vector<Variable>& Variables() {
  static const std::vector<Variable> variables = {
      {"ALL", PrintableAscii()},
      {"PATH", "%PATH%"},
      {"ARG", "%~1"},
      {"ARGS", "%0 %1 %* %~dp0 %~nx1"},
      {"PCT", "%"},
      {"PCTS", "%%"},
      {"PCTEND", "100%"},
      {"OTHERVAR", "%SELRT_ALL% %SELRT_EMPTY%"},
      {"CARET", "^"},
      {"CARETEND", "a^"},
      {"CARETS", "^^^"},
      {"CARETBLANK", "x^ "},
      {"CARETQUOTE", "^\""},
      {"QUOTE", "\""},
      {"QUOTEOPEN", "\"a & b"},
      {"QUOTECARET", "a\"^"},
      {"QUOTES", "\"\"\"a\"\""},
      {"QUOTEAMP", "\"&echo INJECTED"},
      {"AMP", "a&echo INJECTED&b"},
      {"AMPS", "&&echo INJECTED||echo INJECTED"},
      {"PIPE", "x|echo INJECTED"},
      {"REDIRECT", ">injected.txt <nul 2>&1"},
      {"PARENS", ") else (echo INJECTED"},
      {"BANG", "!PATH! !x"},
      {"LEAD", "   lead"},
      {"TRAIL", "trail   "},
      {"BLANKS", "   "},
      {"EQ", "="},
      {"EQS", "a==b=c"},
      {"EQLEAD", "=x"},
      {"MIX", " \"^%PATH%^\"&|<>=^ "},
      {"X&Y", "name with an ampersand"},
      {"P%Q", "name with a percent sign"},
  };
  return variables;
}

// A value as SQLite's char(...), so that neither the query definition file
// nor SQL quoting can change it.
std::string CharExpression(const std::string& value) {
  std::string expression = "char(";
  for (size_t i = 0; i < value.size(); ++i) {
    if (i > 0) expression += ',';
    expression += std::to_string(static_cast<unsigned char>(value[i]));
  }
  return expression + ")";
}

// One column per variable, then an empty value, which must clear the variable.
std::string QueryFile() {
  std::string select = "SQL001=SELECT ";
  std::string fields;
  int index = 0;
  auto add = [&](const std::string& name, const std::string& value) {
    if (index++ > 0) select += ", ";
    select += CharExpression(value);
    char key[8];
    std::snprintf(key, sizeof key, "%02d", index);
    fields += "FELD" + std::string(key) + "=" + kPrefix + name + "\r\n";
    fields += "FTYP" + std::string(key) + "=C\r\nFLEN" + key + "=10\r\n";
  };
  for (const Variable& variable : Variables()) add(variable.name, variable.value);
  add("EMPTY", "");
  return "[RT]\r\n" + select + "\r\n" + fields;
}

// "NAME=value" lines of "set PREFIX"; a line that is not one keeps its whole
// text as the name.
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

TEST(CmdRoundTrip, EveryValueComesBackExactly) {
  const Backend db = TestEnv::Get().Sqlite();
  Sandbox box;
  box.WriteCredentials(db);
  box.WriteQueryFile(db.dbSys, QueryFile());
  const ProcessResult tool = box.Run({"RT", "out.bat", "cred.txt", ""});
  ASSERT_EQ(tool.status, 0) << tool.out;
  ASSERT_EQ(tool.out, "");

  box.Write("show.bat", "@echo off\r\nset " + kPrefix + "EMPTY=earlier\r\ncall out.bat\r\nset " +
                            kPrefix + "\r\n");
  std::vector<std::string> argv = RunnerWords();
  argv.insert(argv.end(), {"cmd", "/c", "show.bat"});
  const ProcessResult cmd = RunProcess(argv, box.dir());
  EXPECT_EQ(cmd.status, 0);
  EXPECT_EQ(cmd.err, "");

  std::map<std::string, std::string> expected;
  for (const Variable& variable : Variables()) expected[kPrefix + variable.name] = variable.value;
  const std::map<std::string, std::string> got = Listing(cmd.out);
  for (const auto& [name, value] : expected) {
    auto found = got.find(name);
    if (found == got.end()) {
      ADD_FAILURE() << name << " is missing";
    } else {
      EXPECT_EQ(found->second, value) << name;
    }
  }
  EXPECT_EQ(got, expected) << "whole listing:\n" << cmd.out;
  // Nothing that a redirection in a value would have created.
  EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                   "seltobat.exe", "show.bat"}));
}

}  // namespace
}  // namespace seltobat::test
