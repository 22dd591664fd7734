// The server's backend is killed while the statement runs: a second session
// ends it with pg_terminate_backend as soon as it waits in pg_sleep (on a
// cluster of this suite's own). The run ends with 23, says why, and leaves
// the earlier batch file as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "fault_run.h"

namespace seltobat::test {
namespace {

const std::string kStatement = "SELECT 'slow' AS a, pg_sleep(600)::text AS b";

// Ends every backend that sleeps in pg_sleep; how many it ended.
int TerminateSleepers() {
  const TestEnv& env = TestEnv::Get();
  const ProcessResult psql =
      RunProcess({env.Value("PG_BIN") + "/psql", "-X", "-A", "-t", "-h", "127.0.0.1", "-p",
                  env.Value("PG_PORT"), "-U", env.Value("PG_USER"), "-d", "seltobat", "-c",
                  "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                  "WHERE wait_event = 'PgSleep' AND pid <> pg_backend_pid()"},
                 "", {"PGPASSWORD=" + env.Value("PG_PASSWORD")});
  EXPECT_EQ(psql.status, 0) << psql.err;
  return psql.status == 0 ? std::stoi(psql.out) : 0;
}

TEST(BackendKilled, StatementFailsWith23AndKeepsEarlierBatchFile) {
  const Backend backend = TestEnv::Get().Postgres();
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, QueryDefinition(kStatement, {"A", "B"}));
  sandbox.Write("out.bat", "@echo off\r\nset A=earlier\r\n");
  const Tree before = Snapshot(sandbox.dir());

  auto running = std::async(std::launch::async, [&] {
    return RunTool(sandbox, {}, {"Q", "out.bat", "cred.txt", "1"});
  });
  // Polls until the statement sleeps; bounded by the run's own end.
  int ended = 0;
  while (ended == 0 &&
         running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    ended = TerminateSleepers();
  }
  ASSERT_EQ(ended, 1) << "the statement never reached pg_sleep";
  const ProcessResult run = running.get();

  EXPECT_EQ(run.status, 23);
  EXPECT_TRUE(run.out.starts_with("Exception bei Datenbank ")) << run.out;
  EXPECT_NE(run.out.find("terminat"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(backend.password), std::string::npos);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(sandbox.dir()), before);
}

}  // namespace
}  // namespace seltobat::test
