// A credentials file or query definition file that is a folder, unreadable or
// binary garbage: the run ends with its status and message, before any
// database is asked, and leaves the earlier batch file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console_texts.h"
#include "fault_run.h"
#include "garbage.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

enum class Fault { kFolder, kUnreadable, kGarbage };

// One row of the table: the fault, the file it hits and the expected end. out is compared whole,
// so an empty one demands that the run prints nothing.
struct InputCase {
  std::string name;
  bool credentialsFile;  // else the query definition file
  Fault fault;
  int status;
  std::string out;
};

const std::string kQuery =
    QueryDefinition("SELECT name FROM customer WHERE kdnr = $parm01", {"NAME"});
const std::string kEarlier = "@echo off\r\nset NAME=earlier\r\n";

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class InputFaultTest : public testing::TestWithParam<InputCase> {};

TEST_P(InputFaultTest, EndsWithStatusAndKeepsEarlierBatchFile) {
  const InputCase& c = GetParam();
  const Backend backend = TestEnv::Get().Sqlite();
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, kQuery);
  sandbox.Write("out.bat", kEarlier);

  const std::string exe = fs::path(ExeName()).stem().string();
  // This must match the name WriteQueryFile gave the file, or the fault would miss it. stem()
  // drops the extension, so "tool.exe" gives "tool" here.
  const std::string target = c.credentialsFile ? "cred.txt" : exe + "." + backend.dbSys + ".INI";
  std::vector<std::string> prefix;
  switch (c.fault) {
    case Fault::kFolder:
      // create_directory fails where a file of that name exists, so the file goes first.
      fs::remove(sandbox.Path(target));
      fs::create_directory(sandbox.Path(target));
      break;
    case Fault::kUnreadable:
      ASSERT_EQ(chmod(sandbox.Path(target).c_str(), 0), 0);
      // Mode 0 shuts out an ordinary owner but not root, so only a run as root needs the prefix.
      prefix = AsUnprivileged();
      break;
    case Fault::kGarbage:
      sandbox.Write(target, Garbage());
      break;
  }
  // Taken after the fault is in place, so the damaged input counts as the expected state and only
  // changes by the run itself show.
  const Tree before = Snapshot(sandbox.dir());

  const ProcessResult run = RunTool(sandbox, prefix, {"Q", "out.bat", "cred.txt", "123"});

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(sandbox.dir()), before);
}

const std::string kNoCredentialsFile = kBanner + "KARMODINE Ini-Datei nicht gefunden\n\n" + kUsage;
const std::string kBadCredential = kBanner + kCredentialError + "\n" + kUsage;

// A folder as credentials file counts as not found (99), while an unreadable or garbage one is a
// bad credential (5). The three query file faults share status 3 and print nothing.
INSTANTIATE_TEST_SUITE_P(
    Faults, InputFaultTest,
    testing::Values(InputCase{"CredentialsFolder", true, Fault::kFolder, 99, kNoCredentialsFile},
                    InputCase{"CredentialsUnreadable", true, Fault::kUnreadable, 5, kBadCredential},
                    InputCase{"CredentialsGarbage", true, Fault::kGarbage, 5, kBadCredential},
                    InputCase{"QueryFileFolder", false, Fault::kFolder, 3, ""},
                    InputCase{"QueryFileUnreadable", false, Fault::kUnreadable, 3, ""},
                    InputCase{"QueryFileGarbage", false, Fault::kGarbage, 3, ""}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
}  // namespace seltobat::test
