/*
 * Runs one SQL statement on the open connection and returns its first record as text, each column
 * read whole through ReadColumn; a closed connection, an empty result, a NULL or a DatabaseError
 * gives nothing rather than part of a row.
 */
#include "db/server_info.h"

#include "db/read_column.h"

namespace seltobat {

std::optional<std::vector<std::string>> ReadTextRow(const Database& database,
                                                    const std::string& sql, int columns) {
  if (!database.Connected()) return std::nullopt;
  const odbc::Connection& connection = database.Odbc();
  try {
    odbc::Statement stmt(connection);
    stmt.ExecDirect(sql);
    if (!stmt.Fetch()) return std::nullopt;
    std::vector<std::string> row;
    for (int column = 1; column <= columns; ++column) {
      bool null = false;
      const auto next = [&stmt, column, &null](char* buffer, SQLLEN room) {
        const DriverAnswer answer =
            stmt.GetData(static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer, room);
        // ReadColumn turns NULL into the empty text, so only this flag tells a NULL from a stored
        // empty string.
        null = null || (SQL_SUCCEEDED(answer.rc) && answer.indicator == SQL_NULL_DATA);
        return answer;
      };
      std::string value = ReadColumn(next, std::string::npos, stmt.get(), connection.Secret());
      if (null) return std::nullopt;
      row.push_back(std::move(value));
    }
    return row;
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql) {
  std::optional<std::vector<std::string>> row = ReadTextRow(database, sql, 1);
  if (!row) return std::nullopt;
  // front() exists here: a row read with columns == 1 holds exactly one value.
  return std::move(row->front());
}

}  // namespace seltobat
