// The batch file cannot be written: its folder is missing or read-only, its
// path is a folder, or the disk fills up while writing. The run ends with 12
// and says why, the earlier batch file stays byte for byte, and no temporary
// file is left. A run without the fault shows that the fault is the cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "fault_run.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

enum class Fault { kNone, kFolderMissing, kFolderReadOnly, kPathIsFolder, kDiskFull };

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

std::string Query(const Backend& backend) {
  const std::string pad = backend.name == "sqlite"
                              ? "replace(hex(zeroblob(" + std::to_string(kPad / 2) + ")), '0', 'x')"
                              : "repeat('x', " + std::to_string(kPad) + ")";
  return QueryDefinition("SELECT name, " + pad + " AS pad FROM customer WHERE kdnr = $parm01",
                         {"NAME", "PAD"});
}

const std::string kWritten =
    "@echo off\r\nset NAME=Meier ^& Soehne\r\nset PAD=" + std::string(kPad, 'x') + "\r\n";

class WriteFaultTest : public testing::TestWithParam<std::tuple<std::string, WriteCase>> {};

TEST_P(WriteFaultTest, EndsWith12AndKeepsEarlierBatchFile) {
  const auto& [backendName, c] = GetParam();
  const Backend backend = TestEnv::Get().Named(backendName);
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, Query(backend));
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
  }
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
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaultTest,
    testing::Combine(testing::ValuesIn(BackendNames()),
                     testing::Values(WriteCase{"NoFault", Fault::kNone, "out.bat", ""},
                                     WriteCase{"FolderMissing", Fault::kFolderMissing,
                                               "missing/out.bat", "No such file or directory"},
                                     WriteCase{"FolderReadOnly", Fault::kFolderReadOnly,
                                               "ro/out.bat", "Permission denied"},
                                     WriteCase{"PathIsFolder", Fault::kPathIsFolder, "out.bat",
                                               "Is a directory"},
                                     WriteCase{"DiskFull", Fault::kDiskFull, "out.bat",
                                               "File too large"})),
    [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

}  // namespace
}  // namespace seltobat::test
