// The database server is not running at the run (data sources of this
// suite's own whose ports nobody listens on): the run ends with 10 and the
// driver's reason, and leaves the earlier batch file as it was.
#include <gtest/gtest.h>

#include <string>

#include "fault_run.h"

namespace seltobat::test {
namespace {

// The backend and a piece of its driver's reason.
class ServerStopped : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ServerStopped, ConnectFailsWith10AndKeepsEarlierBatchFile) {
  const auto& [name, refused] = GetParam();
  const Backend backend = TestEnv::Get().Named(name);
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(
      backend.dbSys, QueryDefinition("SELECT name FROM customer WHERE kdnr = $parm01", {"NAME"}));
  sandbox.Write("out.bat", "@echo off\r\nset NAME=earlier\r\n");
  const Tree before = Snapshot(sandbox.dir());

  const ProcessResult run = RunTool(sandbox, {}, {"Q", "out.bat", "cred.txt", "123"});

  EXPECT_EQ(run.status, 10);
  const std::string heading = "Exception bei Datenbank Connect\n";
  ASSERT_TRUE(run.out.starts_with(heading)) << run.out;
  ASSERT_TRUE(run.out.ends_with("\n\n")) << run.out;
  const std::string reason = run.out.substr(heading.size(), run.out.size() - heading.size() - 2);
  EXPECT_NE(reason.find(refused), std::string::npos) << reason;
  EXPECT_EQ(run.out.find(backend.password), std::string::npos);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(sandbox.dir()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerStopped,
    testing::Values(std::pair{std::string("pg"), std::string("Connection refused")},
                    std::pair{std::string("maria"), std::string("Can't connect to server")}),
    [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace seltobat::test
