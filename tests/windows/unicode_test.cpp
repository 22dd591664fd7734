// UNICODE=1 in the Windows build: the value goes into the console's code page.
// Under Wine the tests have no console (chcp reports 0 and changes nothing),
// so the console's code page is the locale's OEM code page: German 850,
// Japanese 932. cmd compares the value with a literal in a batch file saved in
// that code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

struct Case {
  const char* locale;
  std::string settings;  // the section's keys beyond the field
  std::string hex;       // the database's value, UTF-8
  std::string literal;   // as cmd must see it, in the locale's code page
  std::string error;     // the tool's report for a value it refuses; empty: written
};

ProcessResult RunIn(const char* locale, const Sandbox& box, std::vector<std::string> args) {
  std::vector<std::string> argv = RunnerWords();
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, box.dir(), {std::string("SELTOBAT_WINE_LOCALE=") + locale});
}

const std::string kMueller = "4DC3BC6C6C6572";  // "Müller"

TEST(UnicodeText, CmdSeesTheCharactersInTheConsolesCodePage) {
  const Case cases[] = {
      {"de_DE.UTF-8", "UNICODE=1\r\n", kMueller, "M\x81ller", ""},
      {"de_DE.UTF-8", "UNICODE=1\r\n", "3120E282AC", "",
       "Feld 1 (SELRT_V): das Zeichen U+20AC gibt es in der Codepage 850 nicht"},
      // Without the key, the bytes as the driver gives them (here UTF-8).
      {"de_DE.UTF-8", "", kMueller, "M\xc3\xbcller", ""},
      {"ja_JP.UTF-8", "UNICODE=1\r\n", kMueller, "",
       "Feld 1 (SELRT_V): das Zeichen U+00FC gibt es in der Codepage 932 nicht"},
      {"ja_JP.UTF-8", "UNICODE=1\r\n", "E38386E382B9E38388", "\x83\x65\x83\x58\x83\x67", ""},
  };
  const Backend db = TestEnv::Get().Sqlite();
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteCredentials(db);
    box.WriteQueryFile(db.dbSys, "[RT]\r\nSQL001=SELECT CAST(X'" + c.hex +
                                     "' AS TEXT)\r\nFELD01=SELRT_V\r\nFTYP01=C\r\nFLEN01=10\r\n" +
                                     c.settings);
    box.Write("out.bat", "earlier");
    const ProcessResult tool =
        RunIn(c.locale, box, {box.Path(box.exeName()), "RT", "out.bat", "cred.txt", ""});
    if (!c.error.empty()) {
      EXPECT_EQ(tool.status, 11) << c.locale << " " << c.hex;
      EXPECT_EQ(tool.out, "Fehler beim Erstellen der Batchdatei\n" + c.error + "\n\n");
      EXPECT_EQ(box.Read("out.bat"), "earlier");
      continue;
    }
    ASSERT_EQ(tool.status, 0) << c.locale << " " << c.hex << "\n" << tool.out;
    EXPECT_EQ(box.Read("out.bat"), "@echo off\r\nset SELRT_V=" + c.literal + "\r\n");
    box.Write("same.bat", "@echo off\r\ncall out.bat\r\nif \"%SELRT_V%\"==\"" + c.literal +
                              "\" (echo SAME) else (echo DIFFERENT)\r\n");
    const ProcessResult cmd = RunIn(c.locale, box, {"cmd", "/c", "same.bat"});
    EXPECT_EQ(cmd.out, "SAME\n") << c.locale << " " << c.hex;
  }
}

}  // namespace
}  // namespace seltobat::test
