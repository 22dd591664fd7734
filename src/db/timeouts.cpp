#include "db/timeouts.h"

#include <string>

namespace seltobat::odbc {

bool SetQueryTimeout(SQLHSTMT stmt, int seconds) {
  const auto wanted = static_cast<SQLULEN>(seconds);
  if (!SQL_SUCCEEDED(
          SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(wanted), 0))) {
    return false;
  }
  SQLULEN kept = 0;
  return SQL_SUCCEEDED(SQLGetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, &kept, 0, nullptr)) &&
         kept == wanted;
}

namespace {

// A statement of the tool's own on the connection; false when it failed.
bool Run(SQLHDBC dbc, std::string text) {
  Handle stmt(SQL_HANDLE_STMT, dbc);
  try {
    Check(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                        static_cast<SQLINTEGER>(text.size())),
          stmt, "SQLExecDirect");
    return true;
  } catch (const DatabaseError&) {
    return false;  // the bound before stays, and the process's deadline holds
  }
}

// Narrowing costs a statement of its own only after a call took this long.
constexpr std::chrono::milliseconds kWorthNarrowing{250};

}  // namespace

StatementBound BoundStatements(SQLHDBC dbc, int seconds) {
  {
    Handle probe(SQL_HANDLE_STMT, dbc);
    if (SetQueryTimeout(probe.get(), seconds)) return StatementBound::kQueryTimeout;
  }
  const ConnectedDriver driver = AskDriver(dbc);
  if (driver.mariaDb) {
    // lock_wait_timeout bounds the wait for a table's metadata lock, which
    // a prepare waits for too.
    const std::string value = std::to_string(seconds);
    if (Run(dbc, "SET SESSION max_statement_time=" + value + ", lock_wait_timeout=" + value)) {
      return StatementBound::kSessionTime;
    }
    return StatementBound::kNone;
  }
  if (driver.driver == Driver::kSqliteOdbc) return StatementBound::kBusyTimeout;
  return StatementBound::kNone;
}

void BoundNextCall(SQLHDBC dbc, SQLHSTMT stmt, StatementBound bound,
                   std::chrono::milliseconds remaining, int seconds) {
  const std::chrono::milliseconds spent = std::chrono::seconds(seconds) - remaining;
  switch (bound) {
    case StatementBound::kQueryTimeout:
      // Whole seconds, rounded up: the driver's bound never cuts the time short.
      SetQueryTimeout(stmt, static_cast<int>((remaining.count() + 999) / 1000));
      return;
    case StatementBound::kSessionTime:
      if (spent >= kWorthNarrowing) {
        const long long ms = remaining.count();
        Run(dbc, "SET SESSION max_statement_time=" + std::to_string(ms / 1000) + "." +
                     std::to_string(1000 + ms % 1000).substr(1));
      }
      return;
    case StatementBound::kBusyTimeout:
      if (spent >= kWorthNarrowing) {
        Run(dbc, "PRAGMA busy_timeout=" + std::to_string(remaining.count()));
      }
      return;
    case StatementBound::kNone:
      return;
  }
}

std::string ConnectOverdueReport(int loginSeconds) {
  return DatabaseReport("Connect", "Keine Antwort der Datenbank innerhalb von " +
                                       std::to_string(loginSeconds) +
                                       " Sekunden (LOGINTIMEOUT); der Treiber hat das Warten "
                                       "nicht beendet\n");
}

std::string RanTooLongLine(int seconds) {
  return "Die Anweisung lief laenger, als der Abschnitt erlaubt (TIMEOUT=" +
         std::to_string(seconds) + " Sekunden)";
}

}  // namespace seltobat::odbc
