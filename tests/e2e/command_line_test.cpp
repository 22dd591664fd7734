// Runs that end at the command line or the credentials check, before any
// connection: status and console output byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

// The run ends before the database system plays any part: one backend is enough.
class CommandLine : public RunTest {};
// The generator returns the backend's name itself as the test's suffix; gtest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(OneBackend, CommandLine, testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

TEST_P(CommandLine, TooFewArgumentsGiveUsage) {
  const std::string expected = kBanner + "Falsche anzahl Parameter\n\n" + kUsage;
  // None of these calls reaches the four arguments a run needs: none at all, three, and a lone
  // switch. The lone /D must not start a trace, so the expected output is the same for each.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"KUNDE", "out.bat", "cred.txt"}, {"/D"}}) {
    ProcessResult result = box_.Run(args);
    EXPECT_EQ(result.status, 99);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
  }
}

// /D in fourth place counts twice over: it fills the argument count and is shown as P01Parm, and
// it still turns the trace on. The trace reaches "Str SetDbUsr", which shows that the count
// passed; the run then ends at the missing credentials file.
TEST_P(CommandLine, ThreeArgumentsAndSwitchPassTheCount) {
  Define(CustomerSection());
  ProcessResult result = box_.Run({"KUNDE", "out.bat", "missing.txt", "/D"});
  EXPECT_EQ(result.status, 99);
  EXPECT_EQ(result.out,
            "  prmSec  = 'KUNDE'\n  prmCmd  = 'out.bat'\n  prmIni  = 'missing.txt'\n"
            "  P01Parm = '/D'\nStr SetDbUsr\n" +
                kBanner + "KARMODINE Ini-Datei nicht gefunden\n\n" + kUsage);
}

// A missing file, a folder in its place and an empty name must give the same message. The folder
// matters because its path exists, so a plain test for existence would let it through.
TEST_P(CommandLine, MissingCredentialsFile) {
  std::filesystem::create_directory(box_.Path("folder.txt"));
  for (const char* credentials : {"missing.txt", "folder.txt", ""}) {
    ProcessResult result = box_.Run({"KUNDE", "out.bat", credentials, "123"});
    EXPECT_EQ(result.status, 99) << credentials;
    EXPECT_EQ(result.out, kBanner + "KARMODINE Ini-Datei nicht gefunden\n\n" + kUsage);
  }
}

// The label becomes the test's name suffix, so it holds letters only. The content is written to
// cred.txt as it stands, and extraLine is expected between the credentials error and the empty
// line before the usage.
struct CredentialCase {
  const char* label;
  std::string content;
  std::string extraLine = {};  // names a database system that is not a plain name
};

// The parameter is a case and not a backend, so each test makes a Sandbox of its own.
class BadCredentials : public testing::TestWithParam<CredentialCase> {};

// The test writes no query definition file: status 5 has to come from the credentials alone. A
// refused run must not leave an out.bat either.
TEST_P(BadCredentials, EndWith5AndTheMessage) {
  const CredentialCase& c = GetParam();
  Sandbox box;
  box.Write("cred.txt", c.content);
  ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "123"});
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out, kBanner + kCredentialError + c.extraLine + "\n" + kUsage);
  EXPECT_FALSE(box.Exists("out.bat"));
}

// The garbage case gives its length, 9, because its first byte is NUL: built from the bare
// literal, the string would be empty and repeat emptyFile. In emptyValueField, a LOGIN line
// without a value stands before a filled-in set and the run still ends with 5.
INSTANTIATE_TEST_SUITE_P(
    Credentials, BadCredentials,
    testing::Values(
        CredentialCase{"noDbSystem", "1;K;x\n1;LOGIN;u\n2;K;x\n2;PASS;p\n3;K;x\n3;DATABASE;d\n"},
        CredentialCase{"emptyPassword", CredentialsText("u", "", "d", "SQLITE")},
        CredentialCase{"emptyValueField",
                       "1;K;x\n1;LOGIN;\n" + CredentialsText("u", "p", "d", "S")},
        CredentialCase{"emptyFile", ""},
        CredentialCase{"garbage", std::string("\x00\xff\x1b;;\n\n;\x01", 9)},
        CredentialCase{"keysInSmallLetters", "1;K;x\n1;login;u\n2;K;x\n2;pass;p\n"},
        CredentialCase{"dbSysWithSlash", CredentialsText("u", "p", "d", "../SQLITE"),
                       "DB_SYSTEM '../SQLITE' ist kein gueltiger Name eines Datenbanksystems\n"},
        CredentialCase{"dbSysWithBackslash", CredentialsText("u", "p", "d", "a\\b"),
                       "DB_SYSTEM 'a\\b' ist kein gueltiger Name eines Datenbanksystems\n"},
        CredentialCase{"dbSysWithColon", CredentialsText("u", "p", "d", "C:X"),
                       "DB_SYSTEM 'C:X' ist kein gueltiger Name eines Datenbanksystems\n"},
        CredentialCase{"dbSysDotDot", CredentialsText("u", "p", "d", ".."),
                       "DB_SYSTEM '..' ist kein gueltiger Name eines Datenbanksystems\n"},
        CredentialCase{"dbSysDot", CredentialsText("u", "p", "d", "."),
                       "DB_SYSTEM '.' ist kein gueltiger Name eines Datenbanksystems\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The file has no DB_SYSTEM entry, so the run fails with DbSys empty after the other values were
// read. The password has six characters but the trace shows eight asterisks, so not even its
// length can be told. The switch is given as /d, which must work like /D.
TEST(BadCredentialsTrace, ShowsTheValuesButNeverThePassword) {
  Sandbox box;
  box.Write("cred.txt", "1;K;x\n1;LOGIN;karl\n2;K;x\n2;PASS;s3cret\n3;K;x\n3;DATABASE;db\n");
  ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "123", "/d"});
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.out,
            "  prmSec  = 'KUNDE'\n  prmCmd  = 'out.bat'\n  prmIni  = 'cred.txt'\n"
            "  P01Parm = '123'\n"
            "Str SetDbUsr\n  DbUsr  = 'karl'\n  DbPwd  = '********'\n  DbName = 'db'\n"
            "  DbSys  = ''\n" +
                kBanner + kCredentialError + "\n" + kUsage);
}

// The database system picks the query definition file.

class QueryDefinitionFile : public RunTest {
 protected:
  // GTEST_SKIP within SetUp keeps the test's body from running, so no path is compared in the
  // wrong form.
  void SetUp() override {
    RunTest::SetUp();
    if (box_.exeName().ends_with(".exe")) GTEST_SKIP() << "the trace names paths in Windows' form";
  }

  // The trace of a run that ends 3, to the end of the step's lines.
  std::string Trace(const std::string& section, const std::string& lines) const {
    // The key value 123 and the file names are fixed here, so callers must run with "123" and /D.
    // No "End GetIniValues" follows, since a run that ends with 3 stops within that step.
    return "  prmSec  = '" + section +
           "'\n  prmCmd  = 'out.bat'\n  prmIni  = 'cred.txt'\n  P01Parm = '123'\n" +
           SetDbUsrTrace() + "Str GetIniValues\n" + lines;
  }

  std::string QueryFile() const { return box_.Path(box_.QueryFileName(backend_.dbSys)); }
};

// Silent without /D, as jobs expect; with /D, the trace names a missing
// section (a section without SQL001 is there).
TEST_P(QueryDefinitionFile, NoStatementEndsWith3Silently) {
  // With missing set to false, the trace must not report the section as absent, which proves that
  // it was found. The last case thereby shows that "kunde" matches "[ Kunde ]", whatever the
  // letter case and the blanks inside the brackets.
  struct Case {
    const char* section;
    std::string ini;
    bool missing;
  } cases[] = {
      {"OTHER", CustomerSection(), true},
      {"KUNDE", "[KUNDE]\r\nSQL002=SELECT 1\r\nFELD01=X\r\n", false},
      {"KUNDE", "[KUNDE]\r\nSQL001=\r\n", false},
      {"kunde", "[ Kunde ]\r\nSQL002=SELECT 1\r\n", false},
  };
  for (const Case& c : cases) {
    Define(c.ini);
    ProcessResult result = Run(c.section, "123");
    EXPECT_EQ(result.status, 3) << c.ini << result.err;
    EXPECT_EQ(result.out, "");
    result = Run(c.section, "123", {"/D"});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out,
              Trace(c.section, c.missing ? "  Abschnitt fehlt: [" + std::string(c.section) +
                                               "] in '" + QueryFile() + "'\n"
                                         : ""));
  }
}

// Nothing is defined before the run, so the trace names the absent file and not the section.
TEST_P(QueryDefinitionFile, NoneForTheDatabaseSystem) {
  ProcessResult result = Run("KUNDE", "123");
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "");
  result = Run("KUNDE", "123", {"/D"});
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, Trace("KUNDE", "  Abfragedefinition fehlt: '" + QueryFile() + "'\n"));
}

// Where the exact name is missing, the one file whose name differs only in
// the letter case of a to z is read, as Windows would; two such files are
// none, and the trace names both.
TEST_P(QueryDefinitionFile, NameInAnotherLetterCase) {
  // The exact name must have both capital and small letters, or two of the three names would be
  // one file and the cases would lose their meaning; the assertions guard this. The cast to
  // unsigned char is needed because tolower and toupper are undefined for negative values.
  const std::string exact = box_.QueryFileName(backend_.dbSys);
  std::string lower = exact, upper = exact;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_NE(lower, exact);
  ASSERT_NE(upper, exact);
  struct Case {
    std::vector<std::string> files;  // each holds CustomerSection() under its own statement
    std::string read;                // the file read; empty: none
  } cases[] = {
      {{lower}, lower},
      {{exact, lower}, exact},
      {{lower, upper}, ""},
  };
  for (const Case& c : cases) {
    // Files of the previous case would change the outcome of this one. Removing a file that is not
    // there is no error.
    for (const std::string& file : {exact, lower, upper}) std::filesystem::remove(box_.Path(file));
    for (const std::string& file : c.files) {
      // Each file's statement selects the file's own name, so the value of DATEI in out.bat tells
      // which file was read.
      box_.Write(file, Section("KUNDE", {"SELECT '" + file + "'"}, {"datei"}));
    }
    ProcessResult result = Run("KUNDE", "123");
    if (c.read.empty()) {
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.out, "");
      // The trace is expected to list the capital name first although the small one was written
      // first: in ASCII, capitals sort before small letters.
      result = Run("KUNDE", "123", {"/D"});
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.out,
                Trace("KUNDE", "  Abfragedefinition fehlt: '" + QueryFile() +
                                   "'; mehrere Dateien gleichen ihr bis auf Gross- "
                                   "und Kleinschreibung: '" +
                                   box_.Path(upper) + "' '" + box_.Path(lower) + "'\n"));
    } else {
      EXPECT_EQ(result.status, 0) << result.out;
      EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset DATEI=" + c.read + "\r\n");
    }
  }
}

SELTOBAT_ON_ALL_BACKENDS(QueryDefinitionFile);

}  // namespace
}  // namespace seltobat::test
