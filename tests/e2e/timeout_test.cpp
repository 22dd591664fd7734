// A run always ends: the login within LOGINTIMEOUT, the statement within its
// section's TIMEOUT, each with the reason that the driver or the database
// gives, and the earlier batch file as it was. The time bounds are generous:
// the point is that the run ends, and with which status and text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "db/odbc.h"
#include "run_fixture.h"
#include "session.h"

namespace seltobat::test {
namespace {

constexpr char kEarlier[] = "@echo off\r\nset A=earlier\r\n";
constexpr int kSlack = 10;  // start-up (Wine's above all) and a loaded machine

// Takes connections and never answers: the kernel completes each handshake
// into the backlog, and nobody reads.
class SilentServer {
 public:
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("no listening socket");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// A second session that holds a lock until it ends; its transaction is rolled
// back then.
class LockHolder {
 public:
  LockHolder(const std::string& connection, bool autocommit, const std::string& statement)
      : env_(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    SQLSetEnvAttr(env_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    dbc_.emplace(SQL_HANDLE_DBC, env_.get());
    SQLSetConnectAttr(dbc_->get(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                          autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                      0);
    std::string text = connection;
    odbc::Check(SQLDriverConnect(dbc_->get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                 SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                *dbc_, "SQLDriverConnect");
    stmt_.emplace(SQL_HANDLE_STMT, dbc_->get());
    text = statement;
    odbc::Check(SQLExecDirect(stmt_->get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS),
                *stmt_, "SQLExecDirect");
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt_->get(), &columns);
    if (columns > 0) odbc::Check(SQLFetch(stmt_->get()), *stmt_, "SQLFetch");
  }
  ~LockHolder() {
    stmt_.reset();
    SQLEndTran(SQL_HANDLE_DBC, dbc_->get(), SQL_ROLLBACK);
    SQLDisconnect(dbc_->get());
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  odbc::Handle env_;
  std::optional<odbc::Handle> dbc_;
  std::optional<odbc::Handle> stmt_;
};

// The test environment's data sources and more of the test's own, in the
// sandbox; drivers likewise when given. What points the tool at them.
std::vector<std::string> OwnDataSources(const Sandbox& box, const std::string& sources,
                                        const std::string& drivers = "") {
  const TestEnv& env = TestEnv::Get();
  box.Write("odbc.ini", ReadFile(env.Value("ODBCINI")) + "\n" + sources);
  std::vector<std::string> settings = {"ODBCINI=" + box.Path("odbc.ini")};
  if (!drivers.empty()) {
    box.Write("odbcinst.ini", ReadFile(env.Value("ODBCSYSINI") + "/odbcinst.ini") + "\n" + drivers);
    settings.push_back("ODBCSYSINI=" + box.dir());
  }
  return settings;
}

struct Timed {
  ProcessResult result;
  double seconds = 0;
};

// The run of section Q with key 123, the earlier batch file in place.
Timed RunTimed(const Sandbox& box, const std::vector<std::string>& env = {}) {
  box.Write("out.bat", kEarlier);
  const auto start = std::chrono::steady_clock::now();
  Timed timed{box.Run({"Q", "out.bat", "cred.txt", "123"}, env)};
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(timed.result.err, "");
  EXPECT_EQ(box.Read("out.bat"), kEarlier);
  for (const std::string& password : ServerPasswords()) {
    EXPECT_EQ(timed.result.out.find(password), std::string::npos);
  }
  return timed;
}

// --- Login ------------------------------------------------------------------

struct SilentCase {
  std::string backend;
  int login;           // LOGINTIMEOUT; 0 leaves the default of 15 s
  std::string source;  // the data source's lines but its port
  std::string reason;  // a piece of the driver's message
};

void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.backend << c.login; }

class SilentServerLogin : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentServerLogin, EndsWith10AndTheDriversReasonWithinTheLoginTimeout) {
  const SilentCase& c = GetParam();
  SilentServer server;
  Backend backend = TestEnv::Get().Named(c.backend);
  backend.dsn = "silent";
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys,
                     (c.login ? "[VERBINDUNG]\r\nLOGINTIMEOUT=" + std::to_string(c.login) + "\r\n"
                              : std::string()) +
                         Section("Q", {"SELECT name FROM customer"}, {"A"}));
  const Timed run = RunTimed(box, OwnDataSources(box, "[silent]\n" + c.source + "Port=" +
                                                          std::to_string(server.port()) + "\n"));
  EXPECT_EQ(run.result.status, 10) << run.result.out;
  EXPECT_TRUE(run.result.out.starts_with("Exception bei Datenbank Connect\n[")) << run.result.out;
  EXPECT_NE(run.result.out.find(c.reason), std::string::npos) << run.result.out;
  EXPECT_TRUE(run.result.out.ends_with("\n\n"));
  EXPECT_LT(run.seconds, (c.login ? c.login : 15) + kSlack);
}

const std::string kPgSource =
    "Driver=PostgreSQL ANSI\nServername=127.0.0.1\nDatabase=seltobat\nSSLMode=disable\n";
const std::string kMariaSource = "Driver=MariaDB\nServer=127.0.0.1\nDatabase=seltobat\n";

// The default once: it is the longest wait of the suite.
INSTANTIATE_TEST_SUITE_P(Servers, SilentServerLogin,
                         testing::Values(SilentCase{"pg", 2, kPgSource, "timeout expired"},
                                         SilentCase{"maria", 2, kMariaSource, "Lost connection"},
                                         SilentCase{"maria", 0, kMariaSource, "Lost connection"}),
                         [](const auto& info) {
                           return info.param.backend + (info.param.login ? "_changed" : "_default");
                         });

// The library of a driver as the test environment lists it.
std::string DriverLibrary(const std::string& name) {
  std::istringstream lines(ReadFile(TestEnv::Get().Value("ODBCSYSINI") + "/odbcinst.ini"));
  bool listed = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("[")) {
      listed = line == "[" + name + "]";
    } else if (listed && line.starts_with("Driver=")) {
      return line.substr(7);
    }
  }
  throw std::runtime_error("driver " + name + " is not listed");
}

// A driver that ignores the login timeout and is not known for an option of
// its own (MariaDB's, under a library name of its own) is ended by the
// process's deadline, a few seconds after the timeout.
TEST(DriverIgnoringTheLoginTimeout, IsEndedByTheDeadlineWith10) {
  SilentServer server;
  Backend backend = TestEnv::Get().Mariadb();
  backend.dsn = "silent";
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys, "[VERBINDUNG]\r\nLOGINTIMEOUT=1\r\n" +
                                        Section("Q", {"SELECT name FROM customer"}, {"A"}));
  std::filesystem::copy_file(DriverLibrary("MariaDB"), box.Path("libunlisted.so"));
  const Timed run =
      RunTimed(box, OwnDataSources(box,
                                   "[silent]\nDriver=Unlisted\nServer=127.0.0.1\nPort=" +
                                       std::to_string(server.port()) + "\n",
                                   "[Unlisted]\nDriver=" + box.Path("libunlisted.so") + "\n"));
  EXPECT_EQ(run.result.status, 10);
  EXPECT_EQ(run.result.out,
            "Exception bei Datenbank Connect\n"
            "Keine Antwort der Datenbank innerhalb von 1 Sekunden (LOGINTIMEOUT); der Treiber hat "
            "das Warten nicht beendet\n\n");
  EXPECT_LT(run.seconds, 1 + 5 + kSlack);
}

// --- Statement --------------------------------------------------------------

struct StatementCase {
  std::string backend;
  std::string statement;
  bool locked;         // a second session holds the row of customer 123
  std::string reason;  // a piece of the driver's or the database's message
};

void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.backend << c.statement; }

class LongStatement : public testing::TestWithParam<StatementCase> {};

TEST_P(LongStatement, EndsWith23AndSaysItRanLongerThanTheSectionAllows) {
  const StatementCase& c = GetParam();
  const Backend backend = TestEnv::Get().Named(c.backend);
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys, Section("Q", {c.statement}, {"A"}) + "TIMEOUT=2\r\n");
  std::optional<LockHolder> holder;
  if (c.locked) {
    holder.emplace(LoginOf(backend), false,
                   "SELECT name FROM customer WHERE kdnr = 123 FOR UPDATE");
  }
  const Timed run = RunTimed(box);
  EXPECT_EQ(run.result.status, 23) << run.result.out << run.result.err;
  std::string sent = c.statement;
  sent.replace(sent.find("$parm01"), 7, "123");
  EXPECT_TRUE(run.result.out.starts_with("Exception bei Datenbank Open\n " + sent + " \r\n"))
      << run.result.out;
  EXPECT_NE(run.result.out.find(c.reason), std::string::npos) << run.result.out;
  EXPECT_TRUE(run.result.out.ends_with(
      "\nDie Anweisung lief laenger, als der Abschnitt erlaubt (TIMEOUT=2 Sekunden)\n\n"))
      << run.result.out;
  EXPECT_LT(run.seconds, 2 + kSlack) << run.result.out;
}

const std::string kRowOf123 = "SELECT name AS a FROM customer WHERE kdnr = $parm01 FOR UPDATE";

INSTANTIATE_TEST_SUITE_P(
    Servers, LongStatement,
    testing::Values(
        StatementCase{"pg", "SELECT pg_sleep(600)::text AS a, $parm01 AS b", false, "57014"},
        StatementCase{"pg", kRowOf123, true, "57014"},
        StatementCase{"maria", "SELECT SLEEP(600) AS a, $parm01 AS b", false, "max_statement_time"},
        StatementCase{"maria", kRowOf123, true, "max_statement_time"}),
    [](const auto& info) {
      return info.param.backend + (info.param.locked ? "_row_lock" : "_sleep");
    });

// MariaDB: a change of a table that waits for a reader's metadata lock makes
// every later statement on the table wait too, preparing included. The
// session's lock wait timeout ends that wait within the section's TIMEOUT,
// with the server's reason, where only the deadline did before.
TEST(PendingTableChange, EndsWithinTheSectionsTimeout) {
  const Backend backend = TestEnv::Get().Named("maria");
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(
      backend.dbSys,
      Section("Q", {"SELECT a AS a FROM altered WHERE a = $parm01"}, {"A"}) + "TIMEOUT=2\r\n");
  // A table of its own: the other tests run beside this one.
  std::optional<LockHolder> reader(std::in_place, LoginOf(backend), false, "SELECT a FROM altered");
  std::thread change([&] {
    try {
      LockHolder alter(LoginOf(backend), true, "ALTER TABLE altered COMMENT = 'geaendert'");
    } catch (const std::exception&) {
      // the test fails on the tool's result if the change never waited
    }
  });
  // The change must be waiting before the tool runs.
  Session watcher(LoginOf(backend), true);
  for (int i = 0; i < 100 && watcher.Run("SELECT 1 FROM information_schema.processlist WHERE "
                                         "info LIKE 'ALTER TABLE altered%' AND state LIKE "
                                         "'%metadata%'") != "1";
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const Timed run = RunTimed(box);
  reader.reset();
  change.join();
  EXPECT_EQ(run.result.status, 23) << run.result.out;
  EXPECT_NE(run.result.out.find("Lock wait timeout exceeded"), std::string::npos) << run.result.out;
  EXPECT_TRUE(run.result.out.ends_with(
      "\nDie Anweisung lief laenger, als der Abschnitt erlaubt (TIMEOUT=2 Sekunden)\n\n"))
      << run.result.out;
  EXPECT_LT(run.seconds, 2 + kSlack);
}

// SQLite's driver ignores both timeouts; its busy timeout, set from them,
// bounds the wait for a file that another connection holds locked, be it when
// connecting or when running the statement.
TEST(SqliteLockedFile, EndsWithinTheTimeouts) {
  Backend backend = TestEnv::Get().Sqlite();
  backend.dsn = "locked";
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys, "[VERBINDUNG]\r\nLOGINTIMEOUT=2\r\n" +
                                        Section("Q", {"SELECT name FROM customer"}, {"A"}) +
                                        "TIMEOUT=2\r\n");
  const std::string database = box.Path("locked.db");
  std::filesystem::copy_file(TestEnv::Get().dir() + "/test.db", database);
  const LockHolder holder("Driver=SQLite3;Database=" + database, true, "BEGIN EXCLUSIVE");
  const Timed run = RunTimed(
      box, OwnDataSources(box, "[locked]\nDriver=SQLite3\nDatabase=" + database + "\nStepAPI=1\n"));
  EXPECT_TRUE(run.result.status == 10 || run.result.status == 23) << run.result.status;
  EXPECT_TRUE(run.result.out.starts_with("Exception bei Datenbank ")) << run.result.out;
  EXPECT_NE(run.result.out.find("database is locked"), std::string::npos) << run.result.out;
  EXPECT_LT(run.seconds, 2 + 2 + kSlack);
}

// --- seltobat-check ----------------------------------------------------------

// Preparing and describing wait for a table that another session holds
// locked: the section ends with its TIMEOUT and says so, and the next section
// is checked on a fresh connection. psqlODBC cancels only what executes: the
// waiting session is left behind.
TEST(CheckOfLockedTable, EndsTheSectionWithinItsTimeoutAndGoesOn) {
  const Backend backend = TestEnv::Get().Postgres();
  Sandbox check(std::getenv("SELTOBAT_CHECK_EXE") && *std::getenv("SELTOBAT_CHECK_EXE")
                    ? std::getenv("SELTOBAT_CHECK_EXE")
                    : SELTOBAT_CHECK_EXE);
  check.WriteCredentials(backend);
  check.Write("seltobat." + backend.dbSys + ".INI",
              Section("GESPERRT", {"SELECT a FROM waits WHERE a = $parm01"}, {"A"}) +
                  "TIMEOUT=2\r\n" + Section("FREI", {"SELECT 1 AS a"}, {"A"}));
  // A table of its own: the other tests run beside this one.
  const LockHolder holder(LoginOf(backend), false, "LOCK TABLE waits IN ACCESS EXCLUSIVE MODE");
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult result = check.Run({"cred.txt"});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.status, 2) << result.out;
  EXPECT_EQ(result.out.substr(result.out.find('\n') + 1),
            "[GESPERRT] Fehler: Zeitlimit von 2 Sekunden (TIMEOUT) ueberschritten: die Datenbank "
            "hat die Anweisung in dieser Zeit nicht vorbereitet und beschrieben (wartet sie auf "
            "eine Sperre?); der Treiber hat das Warten nicht beendet\n"
            "[FREI] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: nicht verwendet (kein "
            "$parm01)\n"
            "2 Sektion(en) geprueft, 1 ohne Fehler, 1 mit Fehlern; 1 Fehler, 0 Hinweis(e)\n");
  EXPECT_LT(seconds, 2 + kSlack);
}

// --- The setting ------------------------------------------------------------

TEST(TimeoutSetting, NotAWholeNumberGives11BeforeConnecting) {
  const Backend backend = TestEnv::Get().Postgres();
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys,
                     Section("Q", {"SELECT name FROM customer"}, {"A"}) + "TIMEOUT=2,5\r\n");
  const Timed run = RunTimed(box);
  EXPECT_EQ(run.result.status, 11);
  EXPECT_EQ(run.result.out,
            "Fehler in der Abfragedefinition\n"
            "Abschnitt [Q]: TIMEOUT = '2,5' ist keine ganze Zahl von 0 bis 86400 (Sekunden)\n\n");
}

}  // namespace
}  // namespace seltobat::test
