// seltobat-check's bound on each section, on the engines beside PostgreSQL
// (whose case stands with the tool's timeouts): a section whose preparing
// waits for a lock that another session holds ends within its TIMEOUT and the
// next section is checked; a busy SQLite file is a note on each section; and
// each section's line is out before the next section begins. The time bounds
// are generous: the point is that the check ends, and with which lines.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/odbc.h"
#include "run_fixture.h"
#include "session.h"

namespace seltobat::test {
namespace {

constexpr int kSlack = 10;  // start-up (Wine's above all) and a loaded machine

// The check of this build, or the one that the environment names (the
// Windows one).
std::string CheckExe() {
  const char* named = std::getenv("SELTOBAT_CHECK_EXE");
  return named && *named ? named : SELTOBAT_CHECK_EXE;
}

// What makes Connector/ODBC's prepare of a statement on table waits wait: an
// ALTER TABLE that itself waits for a transaction which read the table (its
// pending metadata lock holds up every new reader). LOCK TABLES ... WRITE
// does not: the prepare takes no lock that it conflicts with. The ALTER is
// killed before the transaction ends, so that it never runs; should the test
// not get there, its lock_wait_timeout ends it, and running would only
// rebuild the table as it is.
class PendingAlter {
 public:
  explicit PendingAlter(const std::string& login) : reader_(login, false), alterer_(login, true) {
    reader_.Run("SELECT a FROM waits");
    id_ = alterer_.Run("SELECT CONNECTION_ID()");
    alterer_.Run("SET SESSION lock_wait_timeout = 60");
    thread_ = std::thread([this] {
      try {
        alterer_.Run("ALTER TABLE waits FORCE");
      } catch (const DatabaseError&) {
        // killed, as it should be
      }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reader_.Run("SELECT COUNT(*) FROM information_schema.processlist WHERE id = " + id_ +
                       " AND state = 'Waiting for table metadata lock'") != "1") {
      if (std::chrono::steady_clock::now() > until) {
        End();
        throw std::runtime_error("the ALTER TABLE does not wait for the transaction");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~PendingAlter() { End(); }
  PendingAlter(const PendingAlter&) = delete;
  PendingAlter& operator=(const PendingAlter&) = delete;

 private:
  void End() {
    if (!thread_.joinable()) return;
    reader_.Run("KILL QUERY " + id_);
    thread_.join();
  }

  Session reader_;  // its transaction ends last
  Session alterer_;
  std::string id_;
  std::thread thread_;
};

// The test environment's data sources and more of the test's own, in the
// sandbox; what points the check at them.
std::vector<std::string> OwnDataSources(const Sandbox& box, const std::string& sources) {
  box.Write("odbc.ini", ReadFile(TestEnv::Get().Value("ODBCINI")) + "\n" + sources);
  return {"ODBCINI=" + box.Path("odbc.ini")};
}

struct Timed {
  ProcessResult result;
  double seconds = 0;
};

// seltobat-check cred.txt in its folder; the first line, which names the
// query definition file, is checked and cut off.
Timed RunCheck(const Sandbox& check, const std::string& dbSys,
               const std::vector<std::string>& env = {}) {
  const auto start = std::chrono::steady_clock::now();
  Timed timed{check.Run({"cred.txt"}, env)};
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ProcessResult& result = timed.result;
  EXPECT_EQ(result.err, "");
  for (const std::string& password : ServerPasswords()) {
    EXPECT_EQ(result.out.find(password), std::string::npos);
  }
  const size_t end = result.out.find('\n');
  const std::string first = result.out.substr(0, end);
  EXPECT_TRUE(first.starts_with("Abfragedefinition: ") &&
              first.ends_with("seltobat." + dbSys + ".INI"))
      << result.out;
  result.out.erase(0, end == std::string::npos ? end : end + 1);
  return timed;
}

const std::string kFreeSection = Section("FREI", {"SELECT 1 AS a"}, {"A"});
const std::string kFreeLine =
    "[FREI] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: nicht verwendet (kein "
    "$parm01)\n";

// Connector/ODBC gives up a prepare when cancelled (it kills the query over a
// connection of its own): the section ends with its TIMEOUT, the next one is
// checked on a fresh connection.
TEST(CheckBehindPendingAlter, EndsTheSectionWithinItsTimeoutAndGoesOn) {
  const Backend backend = TestEnv::Get().Mariadb();
  Sandbox check(CheckExe());
  check.WriteCredentials(backend);
  check.Write("seltobat." + backend.dbSys + ".INI",
              Section("GESPERRT", {"SELECT a FROM waits WHERE a = $parm01"}, {"A"}) +
                  "TIMEOUT=2\r\n" + kFreeSection);
  const PendingAlter alter(LoginOf(backend));
  const Timed run = RunCheck(check, backend.dbSys);
  EXPECT_EQ(run.result.status, 2) << run.result.out;
  EXPECT_EQ(run.result.out,
            "[GESPERRT] Fehler: Zeitlimit von 2 Sekunden (TIMEOUT) ueberschritten: die Datenbank "
            "hat die Anweisung in dieser Zeit nicht vorbereitet und beschrieben (wartet sie auf "
            "eine Sperre?)\n" +
                kFreeLine +
                "2 Sektion(en) geprueft, 1 ohne Fehler, 1 mit Fehlern; 1 Fehler, 0 Hinweis(e)\n");
  EXPECT_LT(run.seconds, 2 + kSlack);
}

// A SQLite file that another connection holds: each section waits for it no
// longer than its bound (the driver's busy timeout ends the wait, which a
// cancel does not) and gets the note to run the check again, not an error of
// its statement; the session stays, no section waits for a new login (the
// driver's own trace names each time it opens the file).
struct LockedFileCase {
  std::string name;
  std::string connection;  // the lines of [VERBINDUNG]
  std::string bound;       // each section's line with its own bound, if any
};

void PrintTo(const LockedFileCase& c, std::ostream* out) { *out << c.name; }

class CheckOfLockedSqliteFile : public testing::TestWithParam<LockedFileCase> {};

TEST_P(CheckOfLockedSqliteFile, NotesTheBusyDatabaseOnEachSection) {
  const LockedFileCase& c = GetParam();
  Backend backend = TestEnv::Get().Sqlite();
  backend.dsn = "locked";
  Sandbox check(CheckExe());
  check.WriteCredentials(backend);
  check.Write("seltobat." + backend.dbSys + ".INI",
              "[VERBINDUNG]\r\n" + c.connection +
                  Section("EINS", {"SELECT name FROM customer WHERE kdnr = $parm01"}, {"A"}) +
                  c.bound + Section("ZWEI", {"SELECT ort FROM customer"}, {"A"}) + c.bound);
  const std::string database = check.Path("locked.db");
  std::filesystem::copy_file(TestEnv::Get().dir() + "/test.db", database);
  Session holder("Driver=SQLite3;Database=" + database, true);
  holder.Run("BEGIN EXCLUSIVE");
  const Timed run = RunCheck(
      check, backend.dbSys,
      OwnDataSources(check, "[locked]\nDriver=SQLite3\nDatabase=" + database +
                                "\nStepAPI=1\nTracefile=" + check.Path("trace.txt") + "\n"));
  EXPECT_EQ(run.result.status, 0) << run.result.out;
  const std::string busy =
      " Hinweis: die Datenbank war beschaeftigt ([HY000] [SQLite]database is locked (5)): die "
      "Anweisung wurde nicht geprueft; bitte die Pruefung wiederholen\n";
  EXPECT_EQ(run.result.out,
            "[EINS]" + busy + "[ZWEI]" + busy +
                "2 Sektion(en) geprueft, 2 ohne Fehler, 0 mit Fehlern; 0 Fehler, 2 Hinweis(e)\n");
  const std::string trace = check.Read("trace.txt");
  size_t opened = 0;
  for (size_t at = trace.find("-- sqlite3_open: "); at != std::string::npos;
       at = trace.find("-- sqlite3_open: ", at + 1)) {
    ++opened;
  }
  EXPECT_EQ(opened, 1u) << trace;
  // The wait while connecting and each section's, 2 s each.
  EXPECT_LT(run.seconds, 2 + 2 + 2 + kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, CheckOfLockedSqliteFile,
    testing::Values(LockedFileCase{"timeout", "LOGINTIMEOUT=2\r\n", "TIMEOUT=2\r\n"},
                    // The busy timeout is the statement's own bound: the
                    // database's record, not that the statement ran too long.
                    LockedFileCase{"checktimeout", "LOGINTIMEOUT=3\r\nCHECKTIMEOUT=2\r\n", ""},
                    // A longer login timeout does not outlast the sections.
                    LockedFileCase{"longer_login", "LOGINTIMEOUT=8\r\n", "TIMEOUT=2\r\n"}),
    [](const auto& info) { return info.param.name; });

// A check ended from outside has shown what it found so far: killed while the
// second section waits, it has printed the first section's line.
TEST(KilledCheck, HasPrintedTheSectionsItChecked) {
  if (!RunnerWords().empty()) {
    GTEST_SKIP() << "the runner (Wine's) passes the program's output on only once it has ended";
  }
  const Backend backend = TestEnv::Get().Postgres();
  Sandbox check(CheckExe());
  check.WriteCredentials(backend);
  const std::string file = "seltobat." + backend.dbSys + ".INI";
  check.Write(file, "[VERBINDUNG]\r\nCHECKTIMEOUT=600\r\n" + kFreeSection +
                        Section("GESPERRT", {"SELECT a FROM waits WHERE a = $parm01"}, {"A"}));
  // A table of its own: the other tests run beside this one.
  Session holder(LoginOf(backend), false);
  holder.Run("LOCK TABLE waits IN ACCESS EXCLUSIVE MODE");
  BackgroundProcess process({check.Path(check.exeName()), "cred.txt"}, check.dir());
  process.ReadUntil(kFreeLine, std::chrono::seconds(60));
  const ProcessResult result = process.Kill();
  EXPECT_EQ(result.status, 128 + SIGKILL) << result.out;
  const std::string folder = std::filesystem::canonical(check.dir()).string();
  EXPECT_EQ(result.out, "Abfragedefinition: " + folder + "/" + file + "\n" + kFreeLine);
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace seltobat::test
