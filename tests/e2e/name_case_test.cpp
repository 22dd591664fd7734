// Names that differ only in a second byte of a double-byte character: ヂ
// (Shift_JIS 83 61) is no lower case of ア (83 41). The Linux build knows no
// code page for section names and folds nothing after a byte above 127; the
// batch variables' names fold in the section's CODEPAGE. (The Windows build
// reads both in the ANSI code page: tests/windows/code_page_test.cpp.)
#include <string>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class NameCase : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (box_.exeName().ends_with(".exe")) {
      GTEST_SKIP() << "the Windows build folds names in its ANSI code page";
    }
  }
};
INSTANTIATE_TEST_SUITE_P(OneBackend, NameCase, testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

TEST_P(NameCase, SecondBytesKeepSectionsAndVariablesApart) {
  Define(
      "[\x83\x41]\r\nSQL001=SELECT 'a'\r\nFELD01=v\r\nFTYP01=C\r\nFLEN01=1\r\n"
      "[\x83\x61]\r\nSQL001=SELECT 'b', 'c'\r\nFELD01=\x83\x61\r\nFTYP01=C\r\nFLEN01=1\r\n"
      "FELD02=\x83\x61x\r\nFTYP02=C\r\nFLEN02=1\r\nCODEPAGE=932\r\n");
  struct Case {
    std::string section;
    std::string file;
  } cases[] = {
      {"\x83\x61", "@echo off\r\nset \x83\x61=b\r\nset \x83\x61X=c\r\n"},
      {"\x83\x41", "@echo off\r\nset V=a\r\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = Run(c.section, "");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(box_.Read("out.bat"), c.file);
  }
}

}  // namespace
}  // namespace seltobat::test
