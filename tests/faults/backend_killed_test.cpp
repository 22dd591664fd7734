// The server's session is killed while the statement runs: a second session
// ends it as soon as it sleeps (PostgreSQL: pg_terminate_backend during
// pg_sleep; MariaDB: KILL during SLEEP), on servers of this suite's own. The
// run ends with 23, says why, and leaves the earlier batch file as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>

#include "fault_run.h"

namespace seltobat::test {
namespace {

// Ends every PostgreSQL backend that sleeps in pg_sleep; how many it ended.
int TerminatePostgresSleepers() {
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

// Runs one statement in the mariadb client as the test login; its rows.
ProcessResult Mariadb(const std::string& sql) {
  const TestEnv& env = TestEnv::Get();
  const ProcessResult client =
      RunProcess({"mariadb", "--no-defaults", "-h", "127.0.0.1", "-P", env.Value("MARIA_PORT"),
                  "-u", env.Value("MARIA_USER"), "-N", "-B", "seltobat", "-e", sql},
                 "", {"MYSQL_PWD=" + env.Value("MARIA_PASSWORD")});
  EXPECT_EQ(client.status, 0) << client.err;
  return client;
}

// Kills every MariaDB connection that sleeps in SLEEP(); how many it killed.
int KillMariadbSleepers() {
  std::istringstream ids(Mariadb("SELECT id FROM information_schema.processlist "
                                 "WHERE state = 'User sleep' AND id <> connection_id()")
                             .out);
  int killed = 0;
  for (std::string id; ids >> id;) {
    if (Mariadb("KILL " + id).status == 0) ++killed;
  }
  return killed;
}

struct KillCase {
  std::string backend;
  std::string statement;  // sleeps long enough to be killed
  int (*kill)();
  std::string reason;  // a piece of the driver's message
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.backend; }

class BackendKilled : public testing::TestWithParam<KillCase> {};

TEST_P(BackendKilled, StatementFailsWith23AndKeepsEarlierBatchFile) {
  const KillCase& c = GetParam();
  const Backend backend = TestEnv::Get().Named(c.backend);
  Sandbox sandbox;
  sandbox.WriteCredentials(backend);
  sandbox.WriteQueryFile(backend.dbSys, QueryDefinition(c.statement, {"A", "B"}));
  sandbox.Write("out.bat", "@echo off\r\nset A=earlier\r\n");
  const Tree before = Snapshot(sandbox.dir());

  auto running = std::async(std::launch::async, [&] {
    return RunTool(sandbox, {}, {"Q", "out.bat", "cred.txt", "1"});
  });
  // Polls until the statement sleeps; bounded by the run's own end.
  int ended = 0;
  while (ended == 0 &&
         running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    ended = c.kill();
  }
  ASSERT_EQ(ended, 1) << "the statement never reached its sleep";
  const ProcessResult run = running.get();

  EXPECT_EQ(run.status, 23);
  EXPECT_TRUE(run.out.starts_with("Exception bei Datenbank ")) << run.out;
  EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(backend.password), std::string::npos);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(sandbox.dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Servers, BackendKilled,
                         testing::Values(KillCase{"pg",
                                                  "SELECT 'slow' AS a, pg_sleep(600)::text AS b",
                                                  TerminatePostgresSleepers, "terminat"},
                                         KillCase{"maria", "SELECT 'slow' AS a, SLEEP(600) AS b",
                                                  KillMariadbSleepers, "Lost connection"}),
                         [](const auto& info) { return info.param.backend; });

}  // namespace
}  // namespace seltobat::test
