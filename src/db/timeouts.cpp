#include "db/timeouts.h"

#include <string>

#include "db/driver_info.h"
#include "db/odbc_statement.h"

namespace seltobat::odbc {
namespace {

// A statement of the tool's own on the connection; false when it failed.
bool Run(const Connection& connection, std::string text) {
  try {
    Statement(connection).ExecDirect(std::move(text));
    return true;
  } catch (const DatabaseError&) {
    return false;  // the bound before stays, and the process's deadline holds
  }
}

// Narrowing costs a statement of its own only after a call took this long.
constexpr std::chrono::milliseconds kWorthNarrowing{250};

}  // namespace

StatementBound BoundStatements(const Connection& connection, int seconds) {
  if (Statement(connection).SetQueryTimeout(seconds)) return StatementBound::kQueryTimeout;
  const ConnectedDriver driver = AskDriver(connection.get());
  if (driver.mariaDb) {
    // lock_wait_timeout bounds the wait for a table's metadata lock, which
    // a prepare waits for too.
    const std::string value = std::to_string(seconds);
    if (Run(connection,
            "SET SESSION max_statement_time=" + value + ", lock_wait_timeout=" + value)) {
      return StatementBound::kSessionTime;
    }
    return StatementBound::kNone;
  }
  if (driver.driver == Driver::kSqliteOdbc) return StatementBound::kBusyTimeout;
  return StatementBound::kNone;
}

void BoundNextCall(const Connection& connection, Statement& stmt,
                   std::chrono::milliseconds remaining, int seconds) {
  const std::chrono::milliseconds spent = std::chrono::seconds(seconds) - remaining;
  switch (connection.Bound()) {
    case StatementBound::kQueryTimeout:
      // Whole seconds, rounded up: the driver's bound never cuts the time short.
      stmt.SetQueryTimeout(static_cast<int>((remaining.count() + 999) / 1000));
      return;
    case StatementBound::kSessionTime:
      if (spent >= kWorthNarrowing) {
        const long long ms = remaining.count();
        Run(connection, "SET SESSION max_statement_time=" + std::to_string(ms / 1000) + "." +
                            std::to_string(1000 + ms % 1000).substr(1));
      }
      return;
    case StatementBound::kBusyTimeout:
      if (spent >= kWorthNarrowing) {
        Run(connection, "PRAGMA busy_timeout=" + std::to_string(remaining.count()));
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
