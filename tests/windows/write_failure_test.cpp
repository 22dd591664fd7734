// A batch file that cannot be written, on Windows: status 12, the message
// with the system's reason, and nothing left behind. The reasons are
// Windows' own texts, so only their form is checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

TEST(WindowsWriteFailure, Gives12WithTheSystemReasonAndLeavesNothingBehind) {
  const Backend db = TestEnv::Get().Sqlite();
  Sandbox box;
  box.WriteCredentials(db);
  box.WriteQueryFile(db.dbSys, "[Q]\r\nSQL001=SELECT 'v'\r\nFELD01=a\r\nFTYP01=C\r\nFLEN01=1\r\n");
  std::filesystem::create_directory(box.Path("folder.bat"));
  // Wine shows a file without write permission as a read-only file.
  box.Write("readonly.bat", "earlier");
  std::filesystem::permissions(box.Path("readonly.bat"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  const std::vector<std::string> before = box.Files();
  // A missing folder, a folder in the way (the rename fails, not the
  // temporary file), a read-only file, no name, and names Windows does not allow.
  for (const std::string target :
       {"missing/out.bat", "folder.bat", "readonly.bat", "", "a*b.bat", "a?b.bat"}) {
    const ProcessResult result = box.Run({"Q", target, "cred.txt", ""});
    EXPECT_EQ(result.status, 12) << target;
    const std::string head = "Fehler beim Schreiben der Batchdatei '" + target + "': ";
    ASSERT_TRUE(result.out.starts_with(head)) << result.out;
    ASSERT_TRUE(result.out.ends_with("\n\n")) << result.out;
    const std::string reason = result.out.substr(head.size(), result.out.size() - head.size() - 2);
    EXPECT_FALSE(reason.empty()) << target;
    // One line, without the period and line end of the system's message.
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
    EXPECT_FALSE(reason.ends_with('.')) << reason;
    EXPECT_EQ(box.Files(), before) << target;
  }
  EXPECT_EQ(box.Read("readonly.bat"), "earlier");
}

}  // namespace
}  // namespace seltobat::test
