#include "db/server_info.h"

#include "db/read_column.h"

namespace seltobat {

std::optional<std::vector<std::string>> ReadTextRow(const Database& database,
                                                    const std::string& sql, int columns) {
  if (!database.Connected()) return std::nullopt;
  const std::string secret = database.Secret();
  try {
    odbc::Handle stmt(SQL_HANDLE_STMT, database.handle());
    std::string text = sql;
    odbc::Check(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                              static_cast<SQLINTEGER>(text.size())),
                stmt, "SQLExecDirect", secret);
    const SQLRETURN fetched = SQLFetch(stmt.get());
    if (fetched == SQL_NO_DATA) return std::nullopt;
    odbc::Check(fetched, stmt, "SQLFetch", secret);
    std::vector<std::string> row;
    for (int column = 1; column <= columns; ++column) {
      bool null = false;
      const auto next = [&stmt, column, &null](char* buffer, SQLLEN room) {
        DriverAnswer answer;
        answer.rc = SQLGetData(stmt.get(), static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer,
                               room, &answer.indicator);
        null = null || (SQL_SUCCEEDED(answer.rc) && answer.indicator == SQL_NULL_DATA);
        return answer;
      };
      std::string value = ReadColumn(next, std::string::npos, stmt.get(), secret);
      if (null) return std::nullopt;
      row.push_back(std::move(value));
    }
    odbc::Check(SQLFreeStmt(stmt.get(), SQL_CLOSE), stmt, "SQLFreeStmt", secret);
    return row;
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql) {
  std::optional<std::vector<std::string>> row = ReadTextRow(database, sql, 1);
  if (!row) return std::nullopt;
  return std::move(row->front());
}

}  // namespace seltobat
