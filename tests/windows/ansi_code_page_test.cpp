// The statement in a Japanese locale: Windows' ANSI code page is then 932,
// in which the driver manager reads the text for a Unicode driver, and the
// second byte of a character can be a backslash or a quote. A statement or a
// key value with a byte above 127 does not go; ASCII still does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

const std::vector<std::string> kJapanese = {"SELTOBAT_WINE_LOCALE=ja_JP.UTF-8"};
constexpr char kEarlier[] = "earlier";
constexpr char kReason[] =
    "Windows liest die Anweisung in der ANSI-Codepage 932, in der das zweite Byte eines Zeichens "
    "ein ASCII-Zeichen wie \\ oder ' sein kann";

struct Case {
  const char* label;
  std::string sql;  // one statement line
  std::string key;
  int status;
  std::string bat;  // the whole batch file; kEarlier: it stays
};

TEST(AnsiCodePage932, BytesAbove127RefusedAsciiRuns) {
  const Case cases[] = {
      // 表 is 95 5C: a reader of bytes sees a backslash before the quote.
      {"trailInLiteral", "SELECT name FROM customer WHERE name <> 'x\x95\x5C' OR kdnr = $parm01",
       "124", 23, kEarlier},
      // Wine hands the tool its arguments in the ANSI code page: 表 given in
      // UTF-8 arrives as 95 5C.
      {"trailInKey", "SELECT ort FROM customer WHERE name = '$parm01'", "\xE8\xA1\xA8' OR 1=1 --",
       23, kEarlier},
      {"noPlaceholder", "SELECT name FROM customer WHERE name <> '\x95\x5C' AND kdnr = 124", "", 23,
       kEarlier},
      {"ascii", "SELECT ort FROM customer WHERE name = '$parm01'", "O'Brien", 0,
       "@echo off\r\nset A=Koeln\r\n"},
  };
  for (const Case& c : cases) {
    const Backend db = TestEnv::Get().Sqlite();
    Sandbox box;
    box.WriteCredentials(db);
    box.WriteQueryFile(db.dbSys,
                       "[Q]\r\nSQL001=" + c.sql + "\r\nFELD01=A\r\nFTYP01=C\r\nFLEN01=10\r\n");
    box.Write("out.bat", kEarlier);
    std::vector<std::string> argv = RunnerWords();
    for (const std::string& arg : {box.Path(box.exeName()), std::string("Q"),
                                   std::string("out.bat"), std::string("cred.txt"), c.key}) {
      argv.push_back(arg);
    }
    const ProcessResult tool = RunProcess(argv, box.dir(), kJapanese);
    EXPECT_EQ(tool.status, c.status) << c.label << "\n" << tool.out;
    EXPECT_EQ(box.Read("out.bat"), c.bat) << c.label;
    if (c.status == 23) {
      EXPECT_NE(tool.out.find(kReason), std::string::npos) << c.label << "\n" << tool.out;
    } else {
      EXPECT_EQ(tool.out, "") << c.label;
    }
  }
}

}  // namespace
}  // namespace seltobat::test
