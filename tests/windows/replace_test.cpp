// Replacing the batch file on Windows: a target that another program holds
// open (without delete sharing, as a virus scanner or an editor may) is tried
// again for about a second; held longer, the run ends with 12, the earlier
// file intact and no temporary file left. A device name is written into.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "process.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

const std::string kEarlier = "@echo off\r\nset A=earlier\r\n";
const std::string kWritten = "@echo off\r\nset A=new\r\n";

void Prepare(Sandbox& box) {
  const Backend db = TestEnv::Get().Sqlite();
  box.WriteCredentials(db);
  box.WriteQueryFile(db.dbSys,
                     "[Q]\r\nSQL001=SELECT 'new'\r\nFELD01=a\r\nFTYP01=C\r\nFLEN01=3\r\n");
  box.Write("out.bat", kEarlier);
}

// Runs the tool while hold_open holds out.bat: from before the tool starts
// until waitFor exists ("-": at once), and holdMs longer.
ProcessResult RunWhileHeld(const Sandbox& box, const std::string& waitFor, int holdMs) {
  std::vector<std::string> holder = RunnerWords();
  holder.insert(holder.end(), {SELTOBAT_HOLD_OPEN_EXE, "out.bat", waitFor, std::to_string(holdMs)});
  ProcessResult held;
  std::thread thread([&] { held = RunProcess(holder, box.dir()); });
  // Generous: only the start of Wine is waited for.
  for (int k = 0; k < 1200 && !box.Exists("out.bat.held"); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(box.Exists("out.bat.held"));
  const ProcessResult tool = box.Run({"Q", "out.bat", "cred.txt", ""});
  thread.join();
  EXPECT_EQ(held.status, 0) << held.err;
  std::filesystem::remove(box.Path("out.bat.held"));
  return tool;
}

TEST(WindowsReplace, TargetHeldForAMomentIsReplacedOnceReleased) {
  Sandbox box;
  Prepare(box);
  // Held until the temporary file is there, and a fifth of a second more.
  const ProcessResult tool = RunWhileHeld(box, "out.bat.*.tmp", 200);
  EXPECT_EQ(tool.status, 0) << tool.out;
  EXPECT_EQ(tool.out, "");
  EXPECT_EQ(box.Read("out.bat"), kWritten);
  EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                   "seltobat.exe"}));
}

TEST(WindowsReplace, TargetHeldLongerEnds12AndStays) {
  Sandbox box;
  Prepare(box);
  const ProcessResult tool = RunWhileHeld(box, "-", 8000);
  EXPECT_EQ(tool.status, 12);
  EXPECT_TRUE(tool.out.starts_with("Fehler beim Schreiben der Batchdatei 'out.bat': ")) << tool.out;
  EXPECT_EQ(box.Read("out.bat"), kEarlier);
  EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                   "seltobat.exe"}));
}

// NUL is the null device wherever the name stands: written into, no file made.
TEST(WindowsReplace, DeviceNameIsWrittenInto) {
  Sandbox box;
  Prepare(box);
  for (const char* device : {"NUL", "nul"}) {
    const ProcessResult tool = box.Run({"Q", device, "cred.txt", ""});
    EXPECT_EQ(tool.status, 0) << device << ": " << tool.out;
    EXPECT_EQ(tool.out, "");
    EXPECT_EQ(box.Files(), (std::vector<std::string>{"cred.txt", "out.bat", "seltobat.SQLITE.INI",
                                                     "seltobat.exe"}));
  }
}

}  // namespace
}  // namespace seltobat::test
