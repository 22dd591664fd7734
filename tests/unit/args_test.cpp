/*
 * Checks how the command line is read into a RunState and what the console shows for it. The tests
 * call ReadArgs first, which takes in argv, and then CheckArgs on the same state, which returns 0
 * or 99 and fills in the parameters. Stdout is captured around CheckArgs because it prints a trace
 * or an error text. The last test measures the banner on its own.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/args.h"
#include "common/console.h"
#include "console_texts.h"

namespace seltobat {
namespace {

// One command line and what it should lead to. argv includes the program name, status is the
// result of CheckArgs, and the two strings are expected to be empty when there are too few
// arguments.
struct ArgsCase {
  const char* label;
  std::vector<const char*> argv;
  int status;
  int debug;
  const char* prmSec;
  const char* P01Parm;
};

class ArgsTest : public testing::TestWithParam<ArgsCase> {};

TEST_P(ArgsTest, ReadsParametersAndSwitch) {
  const ArgsCase& c = GetParam();
  RunState state;
  testing::internal::CaptureStdout();
  EXPECT_EQ(ReadArgs(state, static_cast<int>(c.argv.size()), c.argv.data()), 0);
  EXPECT_EQ(CheckArgs(state), c.status);
  // The text is dropped here; ending the capture gives stdout back to the test log.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(state.DebugMode, c.debug);
  // The list keeps the program name and the switch as well, so its size equals argc.
  EXPECT_EQ(state.ArgList.size(), c.argv.size());
  EXPECT_EQ(state.prmSec, c.prmSec);
  EXPECT_EQ(state.P01Parm, c.P01Parm);
}

// Four arguments after the program name are the minimum: "three" has four entries and gives 99,
// "four" has five and gives 0. The switch must match "/D" or "/d" exactly, but may stand at any
// position, even as the program name, and still counts as a parameter: "switchAsKey" sets debug
// and keeps "/D" as the key. Labels become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ArgsTest,
    testing::Values(
        ArgsCase{"none", {"seltobat"}, 99, 0, "", ""},
        ArgsCase{"three", {"seltobat", "S", "B", "C"}, 99, 0, "", ""},
        ArgsCase{"four", {"seltobat", "S", "B", "C", "K"}, 0, 0, "S", "K"},
        ArgsCase{"switchLast", {"seltobat", "S", "B", "C", "K", "/D"}, 0, 1, "S", "K"},
        ArgsCase{"switchSmall", {"seltobat", "S", "B", "C", "K", "/d"}, 0, 1, "S", "K"},
        ArgsCase{"switchBlankAfter", {"seltobat", "S", "B", "C", "K", "/D "}, 0, 0, "S", "K"},
        ArgsCase{"switchBlankBefore", {"seltobat", "S", "B", "C", "K", " /D"}, 0, 0, "S", "K"},
        ArgsCase{"switchLonger", {"seltobat", "S", "B", "C", "K", "/DX"}, 0, 0, "S", "K"},
        ArgsCase{"otherSwitchChar", {"seltobat", "S", "B", "C", "K", "-D"}, 0, 0, "S", "K"},
        ArgsCase{"switchAsKey", {"seltobat", "S", "B", "C", "/D"}, 0, 1, "S", "/D"},
        ArgsCase{"switchAsSection", {"seltobat", "/D", "B", "C", "K"}, 0, 1, "/D", "K"},
        ArgsCase{"fifthIgnored", {"seltobat", "S", "B", "C", "K", "X"}, 0, 0, "S", "K"},
        ArgsCase{"programPath", {"/d", "S", "B", "C", "K"}, 0, 1, "S", "K"},
        ArgsCase{"emptyArgument", {"seltobat", "", "B", "C", ""}, 0, 0, "", ""},
        ArgsCase{"blankKey", {"seltobat", "S", "B", "C", " "}, 0, 0, "S", " "}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CheckArgs, TracesTheFourParameters) {
  // The empty third argument and the blanks around x must come through unchanged; "/D" in fifth
  // place does not appear in the trace.
  const char* argv[] = {"seltobat", "GETTERM", "out.bat", "", " x ", "/D"};
  RunState state;
  ReadArgs(state, 6, argv);
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckArgs(state), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  prmSec  = 'GETTERM'\n"
            "  prmCmd  = 'out.bat'\n"
            "  prmIni  = ''\n"
            "  P01Parm = ' x '\n");
  EXPECT_EQ(state.prmCmd, "out.bat");
  EXPECT_EQ(state.prmIni, "");
}

TEST(CheckArgs, TooFewPrintsBannerMessageUsageAndNoTrace) {
  // Two arguments are too few, and the switch among them brings no trace either.
  const char* argv[] = {"seltobat", "S", "/D"};
  RunState state;
  ReadArgs(state, 3, argv);
  testing::internal::CaptureStdout();
  EXPECT_EQ(CheckArgs(state), 99);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            test::kBanner + "Falsche anzahl Parameter\n\n" + test::kUsage);
  // After a failed check the parameter stays empty, although "S" was given.
  EXPECT_EQ(state.prmSec, "");
}

TEST(Banner, FrameLinesAre54Characters) {
  testing::internal::CaptureStdout();
  PrintHeader();
  std::istringstream banner(testing::internal::GetCapturedStdout());
  int framed = 0;
  for (std::string line; std::getline(banner, line);) {
    // The banner starts and ends with an empty line outside the frame.
    if (line.empty()) continue;
    EXPECT_EQ(line.size(), 54u) << "banner line '" << line << "'";
    ++framed;
  }
  // Without this count, a banner that printed nothing would pass, as the loop would check no line.
  // The eight are two star lines and six lines of text.
  EXPECT_EQ(framed, 8);
}

}  // namespace
}  // namespace seltobat
