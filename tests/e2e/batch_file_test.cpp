// The batch file of whole runs, byte for byte, and what failing runs leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class BatchFile : public RunTest {};

TEST_P(BatchFile, SeveralFieldsWithAwkwardValues) {
  Define(CustomerSection());
  struct Case {
    const char* key;
    std::string content;
  } cases[] = {
      {"123",
       "@echo off\r\nset NAME=Meier ^& Soehne\r\nset ORT=Bonn\r\nset PLZ=53111\r\nset NOTE=\r\n"},
      {"124",
       "@echo off\r\nset NAME=O'Brien\r\nset ORT=Koeln\r\nset PLZ=\r\n"
       "set NOTE=Tab\tund Blanks  \r\n"},
      {"125",
       "@echo off\r\nset NAME=100%% ^\"echt^\" ^<gut^> ^| ^^a\r\nset ORT=Berlin\r\n"
       "set PLZ=10115\r\nset NOTE=%%PATH%% !x! %%~1\r\n"},
      {"127",
       "@echo off\r\nset NAME=Zeile1 Zeile2\r\nset ORT=Bonn\r\nset PLZ=53113\r\n"
       "set NOTE=a=b\r\n"},
      {"128", "@echo off\r\nset NAME=  Blanks  \r\nset ORT=Bonn\r\nset PLZ=53115\r\nset NOTE=\r\n"},
  };
  for (const Case& c : cases) {
    ProcessResult result = Run("KUNDE", c.key);
    EXPECT_EQ(result.status, 0) << c.key << "\n" << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(box_.Read("out.bat"), c.content) << c.key;
  }
  std::vector<std::string> expected = {"cred.txt", "out.bat", box_.exeName(),
                                       box_.QueryFileName(backend_.dbSys)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(box_.Files(), expected);
}

// cmd ends a line it reads to run at a Ctrl-Z (byte 26): the rest of the value
// would run as a command. Like CR and LF it is written as one blank, in values
// and in names.
TEST_P(BatchFile, CtrlZIsWrittenAsABlank) {
  const std::string select = Dialect("SELECT 'abc' || char(26) || 'echo X', char(26)",
                                     "SELECT 'abc' || chr(26) || 'echo X', chr(26)",
                                     "SELECT concat('abc', char(26 USING utf8mb4), 'echo X'), "
                                     "char(26 USING utf8mb4)");
  Define(Section("Q", {select},
                 {"a",
                  "b\x1a"
                  "c"}));
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset A=abc echo X\r\nset B C= \r\n");
}

TEST_P(BatchFile, NoFieldNamesGiveOnlyTheFirstLine) {
  Define("[Q]\r\nSQL001=SELECT name FROM customer WHERE kdnr = 123\r\n");
  box_.Write("out.bat", std::string(500, 'x'));
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\n");
}

TEST_P(BatchFile, LongValuesUpToTheLineLimit) {
  // "set LONG=" takes 9 of the 8191 characters a batch line may hold.
  const std::string fits = Dialect("SELECT printf('%.*c', 8182, 'v')", "SELECT repeat('v', 8182)",
                                   "SELECT repeat('v', 8182)");
  Define(Section("Q", {fits}, {"long"}));
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset LONG=" + std::string(8182, 'v') + "\r\n");

  const std::string tooLong =
      Dialect("SELECT 'x', printf('%.*c', 8183, 'v')", "SELECT 'x', repeat('v', 8183)",
              "SELECT 'x', repeat('v', 8183)");
  Define(Section("Q", {tooLong}, {"a", "long"}));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 11);
  EXPECT_EQ(result.out,
            "Fehler beim Erstellen der Batchdatei\n"
            "Feld 2 (LONG): die Zeile waere 8192 Zeichen lang, erlaubt sind 8191\n\n");
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
}

// A value longer than any line is read only so far (a 10 MB column is not
// held in memory) and refused with 11 as a value a little too long is.
TEST_P(BatchFile, HugeValueIsRefusedWithoutItsLength) {
  const std::string huge = Dialect("SELECT 'x', printf('%.*c', 10000000, 'v'), 'after'",
                                   "SELECT 'x', repeat('v', 10000000), 'after'",
                                   "SELECT 'x', repeat('v', 10000000), 'after'");
  Define(Section("Q", {huge}, {"a", "huge", "c"}));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 11);
  EXPECT_EQ(result.out,
            "Fehler beim Erstellen der Batchdatei\n"
            "Feld 2 (HUGE): die Zeile waere mehr als 8191 Zeichen lang, erlaubt sind 8191\n\n");
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
}

TEST_P(BatchFile, NameThatSetCannotTake) {
  Define(
      "[Q]\r\nSQL001=SELECT 1, 2\r\nFELD01=a\r\nFELD02=b=c\r\nFTYP01=C\r\nFTYP02=C\r\n"
      "FLEN01=1\r\nFLEN02=1\r\n");
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 11);
  EXPECT_EQ(result.out,
            "Fehler beim Erstellen der Batchdatei\n"
            "Feld 2: der Name 'B=C' kann nicht mit set gesetzt werden\n\n");
  EXPECT_FALSE(box_.Exists("out.bat"));
  // set skips blanks, tabs, commas, semicolons and equal signs before a switch.
  for (const char* name : {"\" /A X\"", ",/P", "\";\"\"A\""}) {
    Define("[Q]\r\nSQL001=SELECT 5\r\nFELD01=" + std::string(name) +
           "\r\nFTYP01=C\r\nFLEN01=1\r\n");
    EXPECT_EQ(Run("Q", "").status, 11) << name;
    EXPECT_FALSE(box_.Exists("out.bat"));
  }
}

// The section's CODEPAGE names the code page the batch file is read in (the
// driver's bytes, UNICODE=0, as SQLite holds them); on
// Windows the console is asked instead (under Wine's tests the OEM code page
// 437, single-byte) and the key is not read.
TEST_P(BatchFile, CodePageOfTheSection) {
  if (backend_.name != "sqlite") GTEST_SKIP() << "raw bytes as text: SQLite's blob literal";
  const bool windows = box_.exeName().ends_with(".exe");
  struct Case {
    const char* setting;
    const char* bytes;    // hex
    std::string content;  // empty: refused with 11
  } cases[] = {
      {"", "436166E9", windows ? "set A=Caf\xe9" : ""},
      {"1252", "436166E9", "set A=Caf\xe9"},
      {"932", "61817C26", windows ? "set A=a\x81^|^&" : "set A=a\x81|^&"},
      {"932", "6181", windows ? "set A=a\x81" : ""},
  };
  for (const Case& c : cases) {
    box_.Write("out.bat", "earlier");
    Define("[Q]\r\nSQL001=SELECT CAST(X'" + std::string(c.bytes) +
           "' AS TEXT)\r\nFELD01=a\r\nFTYP01=C\r\nFLEN01=1\r\nUNICODE=0\r\nCODEPAGE=" + c.setting +
           "\r\n");
    const ProcessResult result = Run("Q", "");
    if (c.content.empty()) {
      EXPECT_EQ(result.status, 11) << c.setting << " " << c.bytes;
      EXPECT_TRUE(
          result.out.starts_with("Fehler beim Erstellen der Batchdatei\nFeld 1 (A): das Byte "))
          << result.out;
      EXPECT_EQ(box_.Read("out.bat"), "earlier");
    } else {
      EXPECT_EQ(result.status, 0) << c.setting << " " << c.bytes << "\n" << result.out;
      EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\n" + c.content + "\r\n") << c.setting;
    }
  }
}

// The missing folder and the path that is a folder: WriteFaultTest.
TEST_P(BatchFile, EmptyPathGives12AndLeavesNothingBehind) {
  Define(CustomerSection());
  const std::vector<std::string> before = box_.Files();
  ProcessResult result = box_.Run({"KUNDE", "", "cred.txt", "123"});
  EXPECT_EQ(result.status, 12);
  EXPECT_EQ(result.out, "Fehler beim Schreiben der Batchdatei '': No such file or directory\n\n");
  EXPECT_EQ(box_.Files(), before);
}

// Every run that fails leaves an earlier batch file byte for byte as it was.
TEST_P(BatchFile, FailedRunsKeepTheEarlierFile) {
  const std::string earlier = "@echo off\r\nset KEEP=me\r\n";
  Define(CustomerSection() + Section("NOROW", {"SELECT 1 WHERE 1 = 0"}, {"x"}) +
         Section("BADCOL", {"SELECT 1"}, {"x", "y"}));
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"KUNDE", "out.bat", "cred.txt"}, 99},
      {{"KUNDE", "out.bat", "missing.txt", "123"}, 99},
      {{"NOSECTION", "out.bat", "cred.txt", "123"}, 3},
      {{"NOROW", "out.bat", "cred.txt", "123"}, 23},
      {{"KUNDE", "out.bat", "cred.txt", "999"}, 23},
      {{"BADCOL", "out.bat", "cred.txt", "123"}, 11},
      {{"KUNDE", "out.bat", "bad.txt", "123"}, 5},
      {{"KUNDE", "out.bat", "nodsn.txt", "123"}, 10},
  };
  box_.Write("bad.txt", CredentialsText("u", "", "d", backend_.dbSys));
  box_.Write("nodsn.txt", CredentialsText("u", "p", "no_such_source", backend_.dbSys));
  for (const Case& c : cases) {
    box_.Write("out.bat", earlier);
    const std::vector<std::string> before = box_.Files();
    ProcessResult result = box_.Run(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args[2];
    EXPECT_EQ(box_.Read("out.bat"), earlier);
    EXPECT_EQ(box_.Files(), before);
  }
}

SELTOBAT_ON_ALL_BACKENDS(BatchFile);

}  // namespace
}  // namespace seltobat::test
