// The batch file cannot be written: its folder is missing or read-only, its
// path is a folder, the earlier file may not be written, the new file's mode
// cannot be set, or the disk fills up while writing. The run ends with 12
// and says why, the earlier batch file stays byte for byte, and no temporary
// file is left. A run without the fault shows that the fault is the cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fault_run.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

enum class Fault {
  kNone,
  kFolderMissing,
  kFolderReadOnly,
  kPathIsFolder,
  kDiskFull,
  kFileReadOnly,       // the earlier file has no write permission (refused even for root)
  kFileOfAnotherUser,  // the earlier file is root's and not writable by the user running
  kModeRefused,        // the new file's mode cannot be set (root without CAP_FOWNER, after
                       // giving the new file to the earlier file's owner)
};

struct WriteCase {
  std::string name;
  Fault fault;
  std::string target;
  std::string reason;  // empty: the run succeeds
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// More than the file size limit of the disk full case (1 KiB).
constexpr int kPad = 3000;
const std::string kEarlier = "@echo off\r\nset NAME=earlier\r\n";

// The database plays no part in writing the file: the cases run on SQLite.
std::string Query() {
  const std::string pad = "replace(hex(zeroblob(" + std::to_string(kPad / 2) + ")), '0', 'x')";
  return QueryDefinition("SELECT name, " + pad + " AS pad FROM customer WHERE kdnr = $parm01",
                         {"NAME", "PAD"});
}

const std::string kWritten =
    "@echo off\r\nset NAME=Meier ^& Soehne\r\nset PAD=" + std::string(kPad, 'x') + "\r\n";

class WriteFaultTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteFaultTest, EndsWith12AndKeepsEarlierBatchFile) {
  const WriteCase& c = GetParam();
  const Backend backend = TestEnv::Get().Sqlite();
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, Query());
  std::vector<std::string> prefix;
  switch (c.fault) {
    case Fault::kNone:
    case Fault::kDiskFull:
      sandbox.Write("out.bat", kEarlier);
      if (c.fault == Fault::kDiskFull) prefix = WithFileSizeLimit(1);
      break;
    case Fault::kFolderMissing:
      break;
    case Fault::kFolderReadOnly:
      fs::create_directory(sandbox.Path("ro"));
      sandbox.Write("ro/out.bat", kEarlier);
      ASSERT_EQ(chmod(sandbox.Path("ro").c_str(), 0555), 0);
      prefix = AsUnprivileged();
      break;
    case Fault::kPathIsFolder:
      fs::create_directory(sandbox.Path("out.bat"));
      sandbox.Write("out.bat/inside.txt", kEarlier);
      break;
    case Fault::kFileReadOnly:
      sandbox.Write("out.bat", kEarlier);
      ASSERT_EQ(chmod(sandbox.Path("out.bat").c_str(), 0444), 0);
      break;
    case Fault::kFileOfAnotherUser:
      if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as another user";
      // The folder lets anyone in; only the file itself is not theirs to write.
      fs::create_directory(sandbox.Path("shared"));
      ASSERT_EQ(chmod(sandbox.Path("shared").c_str(), 0777), 0);
      sandbox.Write("shared/out.bat", kEarlier);
      ASSERT_EQ(chmod(sandbox.Path("shared/out.bat").c_str(), 0644), 0);
      prefix = AsUnprivileged();
      break;
    case Fault::kModeRefused:
      if (geteuid() != 0) GTEST_SKIP() << "needs root to give the new file away";
      sandbox.Write("out.bat", kEarlier);
      ASSERT_EQ(chown(sandbox.Path("out.bat").c_str(), 65534, 65534), 0);
      ASSERT_EQ(chmod(sandbox.Path("out.bat").c_str(), 0640), 0);
      prefix = {"setpriv", "--bounding-set=-fowner", "--"};
      break;
  }
  struct stat earlierInfo {};
  stat(sandbox.Path(c.target).c_str(), &earlierInfo);
  const Tree before = Snapshot(sandbox.dir());

  const ProcessResult run = RunTool(sandbox, prefix, {"Q", c.target, "cred.txt", "123"});

  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find(backend.password), std::string::npos);
  if (c.reason.empty()) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(sandbox.Read(c.target), kWritten);
    EXPECT_EQ(sandbox.Files().size(), before.size());
    return;
  }
  EXPECT_EQ(run.status, 12);
  EXPECT_EQ(run.out, WriteErrorText(c.target, c.reason));
  EXPECT_EQ(Snapshot(sandbox.dir()), before);
  struct stat afterInfo {};
  stat(sandbox.Path(c.target).c_str(), &afterInfo);
  EXPECT_EQ(afterInfo.st_mode, earlierInfo.st_mode);
  EXPECT_EQ(afterInfo.st_ino, earlierInfo.st_ino);
}

// Replacing the batch file keeps its permission bits, and its owner and group
// where the process may set them: a run as an ordinary user cannot give the
// new file to root, and the run succeeds all the same.
TEST(WriteMetadata, ReplacementKeepsModeAndOwnerWherePermitted) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the tool as another user";
  const Backend backend = TestEnv::Get().Sqlite();
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, Query());
  fs::create_directory(sandbox.Path("shared"));
  ASSERT_EQ(chmod(sandbox.Path("shared").c_str(), 0777), 0);
  const uid_t nobody = 65534;
  struct Case {
    const char* name;
    bool asNobody;
    uid_t owner;
    mode_t mode;
    uid_t newOwner;
  } cases[] = {
      {"root's file, root runs", false, 0, 0600, 0},
      {"nobody's file, root runs", false, nobody, 0640, nobody},
      {"root's file open to all, nobody runs", true, 0, 0666, nobody},
      {"nobody's private file, nobody runs", true, nobody, 0600, nobody},
  };
  for (const Case& c : cases) {
    const std::string path = sandbox.Path("shared/out.bat");
    sandbox.Write("shared/out.bat", kEarlier);
    ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const ProcessResult run =
        RunTool(sandbox, c.asNobody ? AsUnprivileged() : std::vector<std::string>{},
                {"Q", "shared/out.bat", "cred.txt", "123"});
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.out;
    EXPECT_EQ(sandbox.Read("shared/out.bat"), kWritten) << c.name;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(info.st_uid, c.newOwner) << c.name;
    EXPECT_EQ(info.st_gid, c.newOwner) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(sandbox.Path("shared")), {}), 1) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    testing::Values(WriteCase{"NoFault", Fault::kNone, "out.bat", ""},
                    WriteCase{"FolderMissing", Fault::kFolderMissing, "missing/out.bat",
                              "No such file or directory"},
                    WriteCase{"FolderReadOnly", Fault::kFolderReadOnly, "ro/out.bat",
                              "Permission denied"},
                    WriteCase{"PathIsFolder", Fault::kPathIsFolder, "out.bat", "Is a directory"},
                    WriteCase{"DiskFull", Fault::kDiskFull, "out.bat", "File too large"},
                    WriteCase{"FileReadOnly", Fault::kFileReadOnly, "out.bat", "Permission denied"},
                    WriteCase{"FileOfAnotherUser", Fault::kFileOfAnotherUser, "shared/out.bat",
                              "Permission denied"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace seltobat::test
