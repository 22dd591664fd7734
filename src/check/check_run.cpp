#include "check/check_run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/credentials_check.h"
#include "check/ini_layout.h"
#include "check/section_check.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/handled.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/driver_info.h"
#include "db/set_db_usr.h"
#include "db/statement_watch.h"
#include "db/timeouts.h"
#include "platform/deadline.h"
#include "platform/platform.h"
#include "platform/threads.h"
#include "query/get_ini_values.h"
#include "query/ini_file.h"
#include "query/learn_dialect.h"
#include "query/query_file.h"
#include "sql/dialect.h"

namespace seltobat {
namespace {

void PrintCheckUsage() {
  Print(
      "Befehlsformat: \n"
      "SELTOBAT-CHECK.EXE INI-Dateiname [Sektionsname ...] [/D] \n"
      "\n"
      "INI-Dateiname = Dateiname der Entschluesselten KARMODINE-INI \n"
      "Sektionsname  = zu pruefende Sektion; ohne Angabe jede Sektion \n"
      "/D            = Spalten des Ergebnisses neben den FELD-Namen zeigen \n"
      "\n");
}

// The tool's query definition file: seltobat.<DB_SYSTEM>.INI beside this
// executable, whatever this one is called.
std::string ToolQueryFile(const std::string& dbSys) {
  const std::string self = ExecutablePath();
  const size_t slash = self.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
  return QueryFilePath(folder + "seltobat", dbSys);
}

constexpr std::int32_t kDefaultCheckSeconds = 30;

// Connects within the login's bound; past it, the process ends as the tool's
// run would (10, with the tool's report).
void Connect(Tdm1& dm1) {
  const int seconds = dm1.KARMODINE.LoginTimeout;
  SetDeadline(seconds + odbc::kDeadlineGrace, odbc::ConnectOverdueReport(seconds),
              kStatusConnectFailed);
  dm1.KARMODINE.Open();
  DropDeadline();
}

// psqlODBC with its data source's Parse=1 describes a query's result from its
// own reading of the text and the catalog and never sends the statement: a
// form that the server refuses would pass unseen. Its connection attribute for
// that option (SQL_ATTR_PGOPT_PARSE, the same number from version 13 on)
// turns that off for the check's connection; the tool's runs execute, so the
// server reads their statements either way.
constexpr SQLINTEGER kPsqlOdbcParse = 65538;

void DescribeOnTheServer(odbc::Connection& connection, const ConnectedDriver& driver) {
  if (driver.driver != Driver::kPsqlOdbc) return;
  // A driver without the attribute has no parser of its own to turn off.
  connection.TrySetAttribute(kPsqlOdbcParse, 0, SQL_IS_INTEGER);
}

// Measured: psqlODBC's ANSI build (psqlodbca, psqlodbc30a) refuses text as
// SQL_C_WCHAR with 07006; every other known driver gives it.
bool GivesUnicode(const ConnectedDriver& driver) {
  if (driver.driver != Driver::kPsqlOdbc) return true;
  const std::string name = LowerAscii(driver.driverName);
  return name.find("psqlodbca") == std::string::npos &&
         name.find("psqlodbc30a") == std::string::npos;
}

// One connection of the check and what it learned of it.
struct CheckSession {
  Tdm1 dm1;
  StatementWatch watch;
  CheckTarget target{dm1, false, {}, {}, {}, 30, nullptr};
};

// A session on the login of settings, connected, with what the tool learns
// of the connection.
std::shared_ptr<CheckSession> OpenSession(const Database& settings, int checkSeconds) {
  auto session = std::make_shared<CheckSession>();
  Database& database = session->dm1.KARMODINE;
  database.SetAliasName(settings.AliasName());
  database.Params = settings.Params;
  database.LoginTimeout = settings.LoginTimeout;
  database.StatementTimeout = settings.StatementTimeout;
  database.Watch = &session->watch;
  Connect(session->dm1);
  CheckTarget& target = session->target;
  target.dialect = LearnDialect(database);
  const ConnectedDriver driver = AskDriver(database.handle());
  target.describe = DescribesWithoutRunning(driver, target.noDescribeReason);
  if (target.describe) DescribeOnTheServer(database.Odbc(), driver);
  target.checkSeconds = checkSeconds;
  target.watch = &session->watch;
  if (!GivesUnicode(driver)) target.noUnicode = UnicodeDriverHint(database.handle());
  return session;
}

// The session's statement bound. SQLite's lock waits are bounded when
// connecting, by its busy timeout, which also ends each wait of a section: its
// driver does not give one up when cancelled. So there it is no longer than
// the shortest section's bound, lest a longer login timeout outlast the
// section and every section after it wait for a new session.
int SessionLockSeconds(const Database& database, const IniFile& ini,
                       const std::vector<std::pair<std::string, bool>>& checks, int checkSeconds) {
  const odbc::Handle env = odbc::Environment();
  if (DriverOfDataSource(env.get(), database.Settings().dsn) != Driver::kSqliteOdbc) {
    return checkSeconds;
  }
  int shortest = checkSeconds;
  for (const auto& check : checks) {
    shortest = std::min(shortest, BoundOf(ini, check.first, checkSeconds).seconds);
  }
  return shortest;
}

// What a section's thread hands back; shared, since a thread left waiting
// outlives the loop.
struct SectionResult {
  Signal done;
  SectionReport report;
  std::exception_ptr error;
};

// How long past its bound a section's wait may take to end once cancelled.
constexpr int kCancelGrace = 3;

}  // namespace

int CheckSequence(int argc, const char* const* argv) {
  Tdm1 dm1;
  RunState state;
  bool details = false;
  std::vector<std::string> wanted;
  bool credentials = false;  // the first argument that is not /D
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (UpperAscii(arg) == "/D") {
      details = true;
    } else if (!credentials) {
      state.prmIni = arg;
      credentials = true;
    } else {
      wanted.push_back(arg);
    }
  }
  if (!credentials) {
    Print("Falsche anzahl Parameter\n\n");
    PrintCheckUsage();
    return kStatusUsage;
  }
  // The statuses are the tool's: 99 without the file, 5 for a credential.
  if (const std::string problem = CredentialsProblem(state.prmIni); !problem.empty()) {
    Print(problem + "\n");
    return FileExists(state.prmIni) ? kStatusBadCredential : kStatusUsage;
  }
  if (int result = SetDbUsr(state, dm1); result != 0) return result;

  const std::string wantedPath = ToolQueryFile(state.DbSys);
  const QueryFileFound found = FindQueryFile(wantedPath);
  const std::string& path = found.path;
  std::string content;
  if (path.empty() || !ReadFileBytes(path, content)) {
    std::string alike;
    for (const std::string& file : found.alike) alike += " " + file;
    Print("Abfragedefinition nicht gefunden: " + wantedPath +
          (alike.empty() ? ""
                         : " (mehrere Dateien gleichen ihr bis auf Gross- und Kleinschreibung:" +
                               alike + ")") +
          "\n");
    return kStatusNoStatement;
  }
  const std::vector<IniLine> lines = IniFile::Lines(content);
  const std::vector<std::string> sections = SectionNames(lines);
  Print("Abfragedefinition: " + path + "\n");

  // The login's bound as the tool reads it, wherever the connection's section
  // stands; a bad one ends every run of the tool, and so the check.
  // CHECKTIMEOUT, the check's own, bounds the sections without a TIMEOUT.
  const IniFile ini = IniFile::Parse(content);
  std::int32_t loginSeconds = RunState().LoginTimeout;
  std::int32_t checkSeconds = kDefaultCheckSeconds;
  std::string problem = LoginTimeoutProblem(ini, loginSeconds);
  if (problem.empty()) {
    problem = TimeoutProblem(ini, kConnectionSection, "CHECKTIMEOUT", 1, checkSeconds);
  }
  if (!problem.empty()) {
    Print(DefinitionErrorReport(problem));
    return kStatusBadDefinition;
  }
  std::fflush(stdout);

  std::vector<std::pair<std::string, bool>> checks;  // name, in the file
  if (wanted.empty()) {
    // The connection's settings are no query.
    for (const std::string& name : sections) {
      if (UpperSectionName(name) != kConnectionSection) checks.emplace_back(name, true);
    }
  }
  for (const std::string& name : wanted) {
    std::string found;
    for (const std::string& section : sections) {
      if (UpperSectionName(section) == UpperSectionName(name)) found = section;
    }
    checks.emplace_back(found.empty() ? name : found, !found.empty());
  }

  dm1.KARMODINE.LoginTimeout = loginSeconds;
  dm1.KARMODINE.StatementTimeout = SessionLockSeconds(dm1.KARMODINE, ini, checks, checkSeconds);
  std::shared_ptr<CheckSession> session = OpenSession(dm1.KARMODINE, checkSeconds);

  // Each section is checked by a thread of its own: a wait that the driver
  // does not give up when cancelled (psqlODBC cancels only what executes) is
  // left behind with its session, and the sections after it get a new one.
  const auto file = std::make_shared<const IniFile>(ini);
  const auto fileLines = std::make_shared<const std::vector<IniLine>>(lines);
  CheckCounts counts;
  bool leftBehind = false;
  for (const auto& [name, known] : checks) {
    const SectionBound bound = BoundOf(ini, name, checkSeconds);
    auto result = std::make_shared<SectionResult>();
    const auto work = [session, file, fileLines, result, name = name, known = known] {
      try {
        result->report = CheckSection(session->target, *file, *fileLines, name, known);
      } catch (...) {
        result->error = std::current_exception();
      }
      result->done.Raise();
    };
    if (!StartThread(work)) work();
    const bool ended = result->done.WaitFor(std::chrono::seconds(bound.seconds + kCancelGrace));
    if (ended && result->error) std::rethrow_exception(result->error);
    const SectionReport report = ended ? result->report : TimedOutSection(name, bound);
    Print(SectionLines(report, details));
    std::fflush(stdout);  // a check ended from outside has shown what it found
    Count(report, counts);
    if (!ended) {
      leftBehind = true;
      session = OpenSession(session->dm1.KARMODINE, checkSeconds);
    } else if (session->watch.Fired() && !report.busy) {
      // A cancelled wait may leave the session in any state; a wait that the
      // database ended with its busy answer leaves it usable, and a new
      // session would wait for the lock once more while connecting (SQLite).
      try {
        session->dm1.KARMODINE.Close();
      } catch (const DatabaseError&) {
        // the old session is let go either way
      }
      session = OpenSession(session->dm1.KARMODINE, checkSeconds);
    }
  }
  Print(CountsLine(counts));
  const int status = counts.errors > 0 ? kStatusCheckErrors : kStatusOk;
  if (leftBehind) {
    // A thread still waits inside the driver: ending the process normally
    // would tear the driver down beneath it.
    EndProcessNow(status);
  }
  session->dm1.KARMODINE.Close();
  return status;
}

int RunCheck(int argc, const char* const* argv) {
  const int status = Handled([&] { return CheckSequence(argc, argv); });
  std::fflush(stdout);
  return status;
}

}  // namespace seltobat
