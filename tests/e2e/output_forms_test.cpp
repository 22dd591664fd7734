// The batch file's PowerShell and POSIX shell forms in whole runs: the form
// that the name asks for, byte for byte; the .sh file read back by sh and
// bash; names a form refuses; and no code page for either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class OutputForms : public RunTest {
 protected:
  // seltobat SECTION batchFile cred.txt KEY
  ProcessResult RunInto(const std::string& section, const std::string& batchFile) const {
    ProcessResult result = box_.Run({section, batchFile, "cred.txt", "1"});
    EXPECT_EQ(result.err, "");
    return result;
  }
};

// The awkward values of the customer table in one record: four customers side
// by side (a NULL, empty text, a quote, a tab, cmd's special characters, a
// line feed).
std::string FourCustomers() {
  return Section(
      "VIER",
      {"SELECT a.name, a.ort, a.plz, a.note, b.name, b.plz, b.note, c.name, c.note,",
       "d.name FROM customer a, customer b, customer c, customer d",
       "WHERE a.kdnr = 123 AND b.kdnr = 124 AND c.kdnr = 125 AND d.kdnr = 127", "AND 1 = $parm01"},
      {"name1", "ort1", "plz1", "note1", "name2", "plz2", "note2", "name3", "note3", "name4"});
}

struct Field {
  std::string name, value;
};
const std::vector<Field> kFourCustomers = {
    {"NAME1", "Meier & Soehne"},
    {"ORT1", "Bonn"},
    {"PLZ1", "53111"},
    {"NOTE1", ""},
    {"NAME2", "O'Brien"},
    {"PLZ2", ""},
    {"NOTE2", "Tab\tund Blanks  "},
    {"NAME3", "100% \"echt\" <gut> | ^a"},
    {"NOTE3", "%PATH% !x! %~1"},
    {"NAME4", "Zeile1\nZeile2"},
};

TEST_P(OutputForms, ShellScriptsByTheNameInAnyLetterCase) {
  Define(FourCustomers());
  std::string sh, ps1 = "\xef\xbb\xbf";
  for (const Field& field : kFourCustomers) {
    std::string quoted;
    for (const char c : field.value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    sh += "export " + field.name + "='" + quoted + "'\n";
    quoted.clear();
    for (const char c : field.value) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    ps1 += "[Environment]::SetEnvironmentVariable('" + field.name + "', '" + quoted +
           "', 'Process')\r\n";
  }
  // The expected files spelled out once, for the eye: the quotes of each form.
  EXPECT_NE(sh.find("export NAME2='O'\\''Brien'\nexport PLZ2=''\n"), std::string::npos);
  EXPECT_NE(ps1.find("'NAME2', 'O''Brien', 'Process')\r\n"), std::string::npos);
  // Names apart from their case: Windows would take both for one file.
  for (const char* name : {"kunde.sh", "KUNDE2.SH"}) {
    const ProcessResult result = RunInto("VIER", name);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(box_.Read(name), sh) << name;
  }
  for (const char* name : {"kunde.ps1", "Kunde2.Ps1"}) {
    const ProcessResult result = RunInto("VIER", name);
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(box_.Read(name), ps1) << name;
  }
  // Read back by the shells: every value exactly.
  std::string script = ". ./kunde.sh\n";
  for (const Field& field : kFourCustomers) {
    script += "printf '%s|' \"$" + field.name + "\"\n";
  }
  std::string expected;
  for (const Field& field : kFourCustomers) expected += field.value + "|";
  for (const char* shell : {"sh", "bash"}) {
    const ProcessResult read = RunProcess({shell, "-c", script}, box_.dir());
    EXPECT_EQ(read.status, 0) << shell << read.err;
    EXPECT_EQ(read.out, expected) << shell;
  }
}

// Each form refuses the names its reader would not set as given, with 11
// and the earlier file as it was.
TEST_P(OutputForms, NamesTheFormCannotSet) {
  struct Case {
    const char* batchFile;
    const char* name;  // of field 2 (upper case as the tool reads it)
    std::string message;
  } cases[] = {
      {"out.sh", "uid",
       "Feld 2: der Name 'UID' gehoert der Shell (sh oder bash); export setzt ihn nicht wie "
       "angegeben"},
      {"out.sh", "1x",
       "Feld 2: der Name '1X' ist kein Name einer Shell-Variablen (ASCII-Buchstaben, Ziffern und "
       "_, nicht mit einer Ziffer am Anfang)"},
      {"out.ps1", "b=c",
       "Feld 2: der Name 'B=C' kann nicht mit SetEnvironmentVariable gesetzt werden (er "
       "enthaelt =)"},
  };
  for (const Case& c : cases) {
    Define("[Q]\r\nSQL001=SELECT 1, 2\r\nFELD01=a\r\nFELD02=" + std::string(c.name) +
           "\r\nFTYP01=C\r\nFTYP02=C\r\nFLEN01=1\r\nFLEN02=1\r\n");
    box_.Write(c.batchFile, "earlier");
    const ProcessResult result = RunInto("Q", c.batchFile);
    EXPECT_EQ(result.status, 11) << c.name;
    EXPECT_EQ(result.out, "Fehler beim Erstellen der Batchdatei\n" + c.message + "\n\n");
    EXPECT_EQ(box_.Read(c.batchFile), "earlier");
  }
  // What cmd cannot take, the shell forms can.
  Define("[Q]\r\nSQL001=SELECT 1\r\nFELD01=\"/a\r\nFTYP01=C\r\nFLEN01=1\r\n");
  EXPECT_EQ(RunInto("Q", "out.ps1").status, 0);
  EXPECT_EQ(box_.Read("out.ps1"),
            "\xef\xbb\xbf[Environment]::SetEnvironmentVariable('\"/A', '1', 'Process')\r\n");
}

// The shell forms are UTF-8: a CODEPAGE, even one the tool does not know, is
// no matter of theirs.
TEST_P(OutputForms, NoCodePage) {
  Define(Section("CP", {"SELECT ort FROM customer WHERE kdnr = 123 AND 1 = $parm01"}, {"ort"}) +
         "CODEPAGE=UTF-8\r\n");
  EXPECT_EQ(RunInto("CP", "out.sh").status, 0);
  EXPECT_EQ(box_.Read("out.sh"), "export ORT='Bonn'\n");
  EXPECT_EQ(RunInto("CP", "out.ps1").status, 0);
  EXPECT_EQ(box_.Read("out.ps1"),
            "\xef\xbb\xbf[Environment]::SetEnvironmentVariable('ORT', 'Bonn', 'Process')\r\n");
}

// A column is read only as far as a cmd line could hold it: a longer value
// would be cut, and is refused in every form.
TEST_P(OutputForms, ValueLongerThanTheColumnIsRead) {
  const std::string fits = Dialect("SELECT printf('%.*c', 8191, 'v')", "SELECT repeat('v', 8191)",
                                   "SELECT repeat('v', 8191)");
  Define(Section("Q", {fits + " WHERE 1 = $parm01"}, {"long"}));
  EXPECT_EQ(RunInto("Q", "out.sh").status, 0);
  EXPECT_EQ(box_.Read("out.sh"), "export LONG='" + std::string(8191, 'v') + "'\n");
  const std::string huge =
      Dialect("SELECT 'x', printf('%.*c', 10000, 'v')", "SELECT 'x', repeat('v', 10000)",
              "SELECT 'x', repeat('v', 10000)");
  Define(Section("Q", {huge + " WHERE 1 = $parm01"}, {"a", "huge"}));
  for (const char* name : {"out.sh", "out.ps1"}) {
    box_.Write(name, "earlier");
    const ProcessResult result = RunInto("Q", name);
    EXPECT_EQ(result.status, 11) << name;
    EXPECT_EQ(result.out,
              "Fehler beim Erstellen der Batchdatei\n"
              "Feld 2 (HUGE): der Wert waere mehr als 8191 Bytes lang, erlaubt sind 8191\n\n");
    EXPECT_EQ(box_.Read(name), "earlier");
  }
}

SELTOBAT_ON_ALL_BACKENDS(OutputForms);

}  // namespace
}  // namespace seltobat::test
