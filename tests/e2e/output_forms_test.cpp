// The batch file's PowerShell and POSIX shell forms in whole runs: the form
// that the name asks for, byte for byte; the .sh file read back by sh and
// bash; names a form refuses; and no code page for either.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class OutputForms : public RunTest {
 protected:
  // Values go to these forms as Unicode: on PostgreSQL through psqlODBC's
  // Unicode build (its ANSI build refuses, see unicode_test.cpp).
  void SetUp() override {
    RunTest::SetUp();
    if (backend_.name == "pg") {
      backend_.dsn = TestEnv::Get().Value("PG_UNICODE_DSN");
      box_.WriteCredentials(backend_);
    }
  }

  // The UTF-8 bytes (hex) as a text of the engine.
  std::string Text(const std::string& hex) const {
    return Dialect("CAST(X'" + hex + "' AS TEXT)", "convert_from('\\x" + hex + "', 'UTF8')",
                   "CONVERT(X'" + hex + "' USING utf8mb4)");
  }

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

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const unsigned char c : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", c);
    hex += pair;
  }
  return hex;
}

// Characters beyond ASCII, each form's quotes (PowerShell reads the four
// curly ones as single quotes too), the shells' and cmd's special characters,
// CR and LF: every value comes back exactly; a zero byte ends a value.
TEST_P(OutputForms, UnicodeValuesComeBackExactly) {
  const std::vector<Field> fields = {
      {"UMLAUT", "J\xc3\xbcrgen Gro\xc3\x9f, Caf\xc3\xa9 \xe2\x82\xac 5"},
      {"CURLY",
       "\xe2\x80\x98"
       "a\xe2\x80\x99 \xe2\x80\x9a\xe2\x80\x9b '"},
      {"SIGNS", "$HOME `id` !x! %PATH% \\ \"q\""},
      {"LINES", "a\r\nb\rc\n"},
      {"EMOJI", "\xf0\x9f\x98\x80"},
      {"ZERO", std::string("vor\0nach", 8)},
  };
  std::string select = "SELECT ";
  std::vector<std::string> names;
  for (const Field& field : fields) {
    if (names.size() > 0) select += ", ";
    // PostgreSQL's text holds no zero byte: there the value ends before it.
    const std::string value =
        backend_.name == "pg" ? field.value.substr(0, field.value.find('\0')) : field.value;
    select += Text(Hex(value));
    names.push_back(field.name);
  }
  Define(Section("U", {select + " WHERE 1 = $parm01"}, names));
  std::string script = ". ./out.sh\n";
  std::string expected;
  for (const Field& field : fields) {
    script += "printf '%s|' \"$" + field.name + "\"\n";
    expected += field.value.substr(0, field.value.find('\0')) + "|";
  }
  ASSERT_EQ(RunInto("U", "out.sh").status, 0);
  for (const char* shell : {"sh", "bash"}) {
    const ProcessResult read = RunProcess({shell, "-c", script}, box_.dir());
    EXPECT_EQ(read.status, 0) << shell << read.err;
    EXPECT_EQ(read.out, expected) << shell;
  }
  ASSERT_EQ(RunInto("U", "out.ps1").status, 0);
  std::string ps1 = "\xef\xbb\xbf";
  for (const Field& field : fields) {
    std::string quoted = field.value.substr(0, field.value.find('\0'));
    for (const char* quote :
         {"'", "\xe2\x80\x98", "\xe2\x80\x99", "\xe2\x80\x9a", "\xe2\x80\x9b"}) {
      const std::string q = quote;
      for (size_t at = quoted.find(q); at != std::string::npos;
           at = quoted.find(q, at + 2 * q.size())) {
        quoted.insert(at, q);
      }
    }
    ps1 += "[Environment]::SetEnvironmentVariable('" + field.name + "', '" + quoted +
           "', 'Process')\r\n";
  }
  EXPECT_EQ(box_.Read("out.ps1"), ps1);
}

// A column is read as far as the file's form can hold it: each form takes
// what fits and refuses what does not, by its own limit.
TEST_P(OutputForms, ValuesUpToTheFormsLimit) {
  const auto repeated = [this](int count) {
    const std::string n = std::to_string(count);
    return Dialect("SELECT 'x', printf('%.*c', " + n + ", 'v')",
                   "SELECT 'x', repeat('v', " + n + ")", "SELECT 'x', repeat('v', " + n + ")");
  };
  Define(Section("Q", {repeated(10000) + " WHERE 1 = $parm01"}, {"a", "long"}));
  EXPECT_EQ(RunInto("Q", "out.sh").status, 0);
  EXPECT_EQ(box_.Read("out.sh"), "export A='x'\nexport LONG='" + std::string(10000, 'v') + "'\n");
  EXPECT_EQ(RunInto("Q", "out.ps1").status, 0);
  EXPECT_EQ(box_.Read("out.ps1"),
            "\xef\xbb\xbf[Environment]::SetEnvironmentVariable('A', 'x', 'Process')\r\n"
            "[Environment]::SetEnvironmentVariable('LONG', '" +
                std::string(10000, 'v') + "', 'Process')\r\n");
  struct Case {
    const char* file;
    int length;
    std::string message;
  } cases[] = {
      {"out.ps1", 32767, "Feld 2 (HUGE): der Wert waere 32767 Zeichen lang, erlaubt sind 32766"},
      {"out.sh", 140000,
       "Feld 2 (HUGE): NAME=Wert waere mehr als 131071 Bytes lang, erlaubt sind 131071"},
  };
  for (const Case& c : cases) {
    Define(Section("Q", {repeated(c.length) + " WHERE 1 = $parm01"}, {"a", "huge"}));
    box_.Write(c.file, "earlier");
    const ProcessResult result = RunInto("Q", c.file);
    EXPECT_EQ(result.status, 11) << c.file;
    EXPECT_EQ(result.out, "Fehler beim Erstellen der Batchdatei\n" + c.message + "\n\n");
    EXPECT_EQ(box_.Read(c.file), "earlier");
  }
}

// Text that SQLite holds in bytes that are not UTF-8 ends the run with 11 in
// every form that reads Unicode, naming the field and the first such byte,
// and the earlier file stays; sqliteodbc's conversion to UTF-16 would have
// left out C0 AF and read F4 90 80 80 as U+10000. Valid UTF-8 goes through.
TEST_P(OutputForms, BytesThatAreNotUtf8End11InEveryForm) {
  if (backend_.name != "sqlite") GTEST_SKIP() << "only SQLite keeps such bytes as text";
  if (box_.exeName().ends_with(".exe")) {
    GTEST_SKIP() << "the Windows build reads text through the driver's UTF-16: sqliteodbc's "
                    "Windows build gives no C type the stored bytes";
  }
  struct Form {
    const char* file;
    const char* settings;
    std::string written;  // the file for "Müller"
  } forms[] = {
      {"out.sh", "", "export A='x'\nexport B='M\xc3\xbcller'\n"},
      {"out.ps1", "",
       "\xef\xbb\xbf[Environment]::SetEnvironmentVariable('A', 'x', 'Process')\r\n"
       "[Environment]::SetEnvironmentVariable('B', 'M\xc3\xbcller', 'Process')\r\n"},
      {"out.bat", "UNICODE=1\r\nCODEPAGE=1252\r\n", "@echo off\r\nset A=x\r\nset B=M\xfcller\r\n"},
  };
  struct Case {
    const char* hex;
    const char* problem;  // behind "Feld 2 (B): das Byte "; none: written
  } cases[] = {
      {"41C0AF42", "0xC0 im Wert an Stelle 2"},  // "/" in two bytes: overlong
      {"C0AF", "0xC0 im Wert an Stelle 1"},
      {"41E080AF", "0xE0 im Wert an Stelle 2"},  // overlong in three
      {"418042", "0x80 im Wert an Stelle 2"},    // a continuation byte alone
      {"41E28242", "0xE2 im Wert an Stelle 2"},  // cut short inside
      {"41E282", "0xE2 im Wert an Stelle 2"},    // cut short at the end
      {"F4908080", "0xF4 im Wert an Stelle 1"},  // U+110000
      {"41F542", "0xF5 im Wert an Stelle 2"},
      {"4DC3BC6C6C6572", nullptr},  // "Müller"
  };
  for (const Form& form : forms) {
    for (const Case& c : cases) {
      Define("[Q]\r\nSQL001=SELECT 'x' AS a, CAST(X'" + std::string(c.hex) +
             "' AS TEXT) AS b\r\nFELD01=A\r\nFELD02=B\r\nFTYP01=C\r\nFTYP02=C\r\nFLEN01=1\r\n"
             "FLEN02=1\r\n" +
             form.settings);
      box_.Write(form.file, "earlier");
      const ProcessResult result = RunInto("Q", form.file);
      if (c.problem == nullptr) {
        EXPECT_EQ(result.status, 0) << form.file << result.out;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(box_.Read(form.file), form.written);
        continue;
      }
      EXPECT_EQ(result.status, 11) << form.file << " " << c.hex;
      EXPECT_EQ(result.out, "Fehler beim Erstellen der Batchdatei\nFeld 2 (B): das Byte " +
                                std::string(c.problem) + " ist kein gueltiges UTF-8\n\n")
          << form.file;
      EXPECT_EQ(box_.Read(form.file), "earlier") << form.file << " " << c.hex;
    }
  }
}

SELTOBAT_ON_ALL_BACKENDS(OutputForms);

}  // namespace
}  // namespace seltobat::test
