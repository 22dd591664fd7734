#include "db/timeouts.h"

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

bool BoundSessionStatements(SQLHDBC dbc, const ConnectedDriver& driver, int seconds) {
  if (!driver.mariaDb) return false;
  Handle stmt(SQL_HANDLE_STMT, dbc);
  std::string set = "SET SESSION max_statement_time=" + std::to_string(seconds);
  try {
    Check(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(set.data()),
                        static_cast<SQLINTEGER>(set.size())),
          stmt, "SQLExecDirect");
    return true;
  } catch (const DatabaseError&) {
    return false;  // no bound of the session's: the process's deadline holds
  }
}

std::string ConnectOverdueReport(int loginSeconds) {
  return "Exception bei Datenbank Connect\nKeine Antwort der Datenbank innerhalb von " +
         std::to_string(loginSeconds) +
         " Sekunden (LOGINTIMEOUT); der Treiber hat das Warten nicht beendet\n\n";
}

std::string RanTooLongLine(int seconds) {
  return "Die Anweisung lief laenger, als der Abschnitt erlaubt (TIMEOUT=" +
         std::to_string(seconds) + " Sekunden)";
}

}  // namespace seltobat::odbc
