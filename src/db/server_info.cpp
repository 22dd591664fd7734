#include "db/server_info.h"

#include <algorithm>

namespace seltobat {

std::string DbmsName(const Database& database) {
  if (!database.Connected()) return {};
  SQLCHAR name[256] = {};
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLGetInfo(database.handle(), SQL_DBMS_NAME, name, sizeof name, &length);
  if (!SQL_SUCCEEDED(rc) || length < 0) return {};
  return std::string(reinterpret_cast<const char*>(name),
                     std::min<size_t>(static_cast<size_t>(length), sizeof name - 1));
}

std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql) {
  if (!database.Connected()) return std::nullopt;
  try {
    odbc::Handle stmt(SQL_HANDLE_STMT, database.handle());
    std::string text = sql;
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                     static_cast<SQLINTEGER>(text.size()))) ||
        !SQL_SUCCEEDED(SQLFetch(stmt.get()))) {
      return std::nullopt;
    }
    std::string value;
    char piece[256];
    for (;;) {
      SQLLEN indicator = 0;
      const SQLRETURN rc = SQLGetData(stmt.get(), 1, SQL_C_CHAR, piece, sizeof piece, &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return std::nullopt;
      if (indicator != SQL_NO_TOTAL && indicator >= 0 &&
          indicator < static_cast<SQLLEN>(sizeof piece)) {
        value.append(piece, static_cast<size_t>(indicator));
        break;
      }
      value.append(piece, sizeof piece - 1);  // each piece ends with a terminating zero
    }
    SQLFreeStmt(stmt.get(), SQL_CLOSE);
    return value;
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

}  // namespace seltobat
