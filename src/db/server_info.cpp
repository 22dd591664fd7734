#include "db/server_info.h"

#include <algorithm>

namespace seltobat {

std::string InfoText(const Database& database, unsigned short infoType) {
  if (!database.Connected()) return {};
  SQLCHAR text[256] = {};
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLGetInfo(database.handle(), infoType, text, sizeof text, &length);
  if (!SQL_SUCCEEDED(rc) || length < 0) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     std::min<size_t>(static_cast<size_t>(length), sizeof text - 1));
}

std::string DbmsName(const Database& database) { return InfoText(database, SQL_DBMS_NAME); }

namespace {

// One column of the fetched row as text, in pieces of any length.
std::optional<std::string> ColumnText(SQLHSTMT stmt, SQLUSMALLINT column) {
  std::string value;
  char piece[256];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, piece, sizeof piece, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return std::nullopt;
    if (indicator != SQL_NO_TOTAL && indicator >= 0 &&
        indicator < static_cast<SQLLEN>(sizeof piece)) {
      value.append(piece, static_cast<size_t>(indicator));
      break;
    }
    value.append(piece, sizeof piece - 1);  // each piece ends with a terminating zero
  }
  return value;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextRow(const Database& database,
                                                    const std::string& sql, int columns) {
  if (!database.Connected()) return std::nullopt;
  try {
    odbc::Handle stmt(SQL_HANDLE_STMT, database.handle());
    std::string text = sql;
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                     static_cast<SQLINTEGER>(text.size()))) ||
        !SQL_SUCCEEDED(SQLFetch(stmt.get()))) {
      return std::nullopt;
    }
    std::vector<std::string> row;
    for (int column = 1; column <= columns; ++column) {
      std::optional<std::string> value = ColumnText(stmt.get(), static_cast<SQLUSMALLINT>(column));
      if (!value) return std::nullopt;
      row.push_back(std::move(*value));
    }
    SQLFreeStmt(stmt.get(), SQL_CLOSE);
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
