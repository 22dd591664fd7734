// What reaches the database in one whole run of the tool, as the database
// itself records it: PostgreSQL's server log (log_statement=all for a login
// of this process's own), MariaDB's general log (the rows of such a login's
// session) and the SQLite driver's trace file (a data source of the test's
// own with Tracefile=). Before the section's statement the tool asks a server
// at most one question about the session's settings, and none where no
// setting can change how the statement reads: never on SQLite, and not for a
// plain number as key in a statement without quotes, backslashes or comments.
//
// The driver sends statements of its own: while it connects (SET ...,
// SELECT ... FROM pg_type ..., PRAGMA ...) and around the statement (psqlODBC
// wraps it in BEGIN; DECLARE ... CURSOR; FETCH). They are told apart by a bare
// ODBC client run by the test: the same driver and login, connecting with
// autocommit on and doing only what the tool does for the statement
// (SQLPrepare, SQLExecute, SQLFetch, close, disconnect). What the tool sends
// before the statement beyond what that client sends is the tool's own; after
// the statement both must send alike.
#include <memory>
#include <optional>

#include "db/odbc.h"
#include "run_fixture.h"
#include "statement_log.h"

namespace seltobat::test {
namespace {

// The test's database through a data source of the box's own whose driver
// writes a trace: every statement SQLite runs, each ended by ";" on its line,
// between comment lines ("-- ...") about the driver's calls.
class SqliteLog : public StatementLog {
 public:
  explicit SqliteLog(const Sandbox& box) : box_(box) {
    const TestEnv& env = TestEnv::Get();
    box_.Write("odbc.ini", ReadFile(env.Value("ODBCINI")) + "\n[seltobat_traced]\n" + Options() +
                               box_.Path("tool.trace") + "\n");
  }

  Backend Login() const override {
    return {"sqlite", "seltobat_traced", "demo", "unused", "SQLITE"};
  }
  std::vector<std::string> ToolEnv() const override { return {"ODBCINI=" + box_.Path("odbc.ini")}; }
  std::string BareConnection() const override {
    std::string text = Options() + box_.Path("bare.trace");
    for (char& c : text) c = c == '\n' ? ';' : c;
    return text;
  }
  void Mark() override {
    box_.Write("tool.trace", "");
    box_.Write("bare.trace", "");
  }

  Statements SessionWith(const std::string& marker) const override {
    for (const char* name : {"tool.trace", "bare.trace"}) {
      const std::string trace = box_.Read(name);
      if (trace.find(marker) == std::string::npos) continue;
      Statements session;
      bool open = false;
      std::istringstream lines(trace);
      for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("--")) continue;
        if (open) {
          session.back() += "\n" + line;
        } else {
          session.push_back(line);
        }
        open = !line.ends_with(";");
      }
      return session;
    }
    return {};
  }

 private:
  static std::string Options() {
    return "Driver=SQLite3\nDatabase=" + TestEnv::Get().dir() + "/test.db\nStepAPI=1\nTracefile=";
  }

  const Sandbox& box_;
};

std::unique_ptr<StatementLog> LogFor(const std::string& backend, const Sandbox& box) {
  if (backend == "pg") return std::make_unique<PostgresLog>();
  if (backend == "maria") return std::make_unique<MariadbLog>();
  return std::make_unique<SqliteLog>(box);
}

// What a bare ODBC client does for the statement alone.
void BareRun(const std::string& connection, const std::string& sql) {
  odbc::Handle env(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  odbc::Handle dbc(SQL_HANDLE_DBC, env.get());
  SQLSetConnectAttr(dbc.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                    0);
  std::string text = connection;
  odbc::Check(SQLDriverConnect(dbc.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
              dbc, "SQLDriverConnect");
  {
    odbc::Handle stmt(SQL_HANDLE_STMT, dbc.get());
    text = sql;
    odbc::Check(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), stmt,
                "SQLPrepare");
    odbc::Check(SQLExecute(stmt.get()), stmt, "SQLExecute");
    odbc::Check(SQLFetch(stmt.get()), stmt, "SQLFetch");
    SQLFreeStmt(stmt.get(), SQL_CLOSE);
  }
  SQLDisconnect(dbc.get());
}

// The statements of theirs that are left when ours are found among them in
// our order; nothing when ours are not all there.
std::optional<Statements> Beyond(const Statements& ours, const Statements& theirs) {
  Statements left;
  size_t next = 0;
  for (const std::string& statement : theirs) {
    if (next < ours.size() && statement == ours[next]) {
      ++next;
    } else {
      left.push_back(statement);
    }
  }
  if (next < ours.size()) return std::nullopt;
  return left;
}

// The questions among the statements the tool sent beyond the bare client's:
// psqlODBC with UseDeclareFetch=1 runs a query in a cursor and closes it with
// a statement of its own, which belongs to the query.
size_t Questions(const Statements& asked) {
  size_t count = 0;
  for (const std::string& statement : asked) {
    if (!statement.starts_with("close \"SQL_CUR")) ++count;
  }
  return count;
}

size_t PositionOf(const Statements& session, const std::string& marker) {
  for (size_t i = 0; i < session.size(); ++i) {
    if (session[i].find(marker) != std::string::npos) return i;
  }
  return session.size();
}

struct Case {
  std::string condition;  // the statement's WHERE clause, with $parm01
  std::string key;
  size_t mostAsked;  // on a server; on SQLite none
};

const Case kCases[] = {
    {"ort = $parm01", "Koeln", 1},
    {"kdnr = $parm01", "124", 0},
    // Whether the quotes read as a literal depends on the session's settings.
    {"kdnr = $parm01 AND name <> 'x'", "124", 1},
};

class ServerStatements : public testing::TestWithParam<std::string> {};

TEST_P(ServerStatements, AtMostOneQuestionBeforeTheStatementOfTheSection) {
  Sandbox box;
  const std::unique_ptr<StatementLog> log = LogFor(GetParam(), box);
  const Backend login = log->Login();
  box.Write("cred.txt", CredentialsText(login.user, login.password, login.dsn, login.dbSys));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.condition + " with key " + c.key);
    const std::string bareMarker = "seen_bare_" + std::to_string(i);
    const std::string toolMarker = "seen_tool_" + std::to_string(i);
    std::string literal = c.key == "Koeln" ? "'Koeln'" : c.key;
    std::string bareSql = "SELECT ort AS " + bareMarker + " FROM customer WHERE " + c.condition;
    bareSql.replace(bareSql.find("$parm01"), 7, literal);

    log->Mark();
    BareRun(log->BareConnection(), bareSql);
    const Statements bare = log->SessionWith(bareMarker);

    log->Mark();
    box.WriteQueryFile(
        login.dbSys,
        Section("Q", {"SELECT ort AS " + toolMarker + " FROM customer", "WHERE " + c.condition},
                {"ORT"}));
    const ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", c.key}, log->ToolEnv());
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(box.Read("out.bat"), "@echo off\r\nset ORT=Koeln\r\n");
    const Statements tool = log->SessionWith(toolMarker);

    const size_t bareAt = PositionOf(bare, bareMarker);
    const size_t toolAt = PositionOf(tool, toolMarker);
    ASSERT_LT(bareAt, bare.size()) << "bare client:" << Listing(bare);
    ASSERT_LT(toolAt, tool.size()) << "tool:" << Listing(tool);
    const Statements bareBefore(bare.begin(), bare.begin() + static_cast<long>(bareAt));
    const Statements toolBefore(tool.begin(), tool.begin() + static_cast<long>(toolAt));
    const std::optional<Statements> asked = Beyond(bareBefore, toolBefore);
    ASSERT_TRUE(asked) << "the driver's own statements differ\nbare client:" << Listing(bare)
                       << "\ntool:" << Listing(tool);
    const size_t most = GetParam() == "sqlite" ? 0 : c.mostAsked;
    EXPECT_LE(Questions(*asked), most) << "asked before the statement:" << Listing(*asked);
    EXPECT_EQ(tool.size() - toolAt, bare.size() - bareAt)
        << "after the statement\nbare client:" << Listing(bare) << "\ntool:" << Listing(tool);
  }
}

SELTOBAT_ON_ALL_BACKENDS(ServerStatements);

}  // namespace
}  // namespace seltobat::test
