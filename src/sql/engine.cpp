/*
 * Turns the names that a connection and its driver library give into the enums by which readers
 * are chosen. Names are lowered first and then matched by their beginning, so the table's entries
 * must be lower case; what matches nothing is kUnknown.
 */
#include "sql/engine.h"

#include <vector>

#include "common/text.h"

namespace seltobat {
namespace {

// The known drivers by the beginnings of their library names.
struct DriverRow {
  Driver driver;
  std::vector<std::string_view> prefixes;
};

const std::vector<DriverRow>& DriverTable() {
  // The dot closes the name: "maodbc." takes maodbc.dll but not maodbcx.dll, while "psqlodbc" also
  // takes psqlodbcw.so.
  static const std::vector<DriverRow> rows = {
      {Driver::kSqliteOdbc, {"libsqlite3odbc", "sqlite3odbc"}},
      {Driver::kPsqlOdbc, {"psqlodbc"}},
      {Driver::kMariaDbOdbc, {"libmaodbc.", "maodbc."}},
  };
  return rows;
}

}  // namespace

Engine EngineOf(std::string_view dbmsName) {
  const std::string name = LowerAscii(dbmsName);
  if (name.starts_with("postgresql")) return Engine::kPostgres;
  if (name.starts_with("mariadb") || name.starts_with("mysql")) return Engine::kMysql;
  if (name.starts_with("sqlite")) return Engine::kSqlite;
  return Engine::kUnknown;
}

std::string DriverFileName(std::string_view path) {
  // Both slashes and the colon count on every platform: "C:\Lib\MAODBC.DLL" gives maodbc.dll.
  const size_t slash = path.find_last_of("/\\:");
  return LowerAscii(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Driver DriverOf(std::string_view driverFile) {
  const std::string name = DriverFileName(driverFile);
  for (const DriverRow& row : DriverTable()) {
    for (std::string_view prefix : row.prefixes) {
      if (name.starts_with(prefix)) return row.driver;
    }
  }
  return Driver::kUnknown;
}

bool IsMariaDb(std::string_view dbmsName, std::string_view dbmsVersion) {
  // The version is searched at any position, since a server named MySQL may carry "-MariaDB"
  // further on.
  return LowerAscii(dbmsName).starts_with("mariadb") ||
         LowerAscii(dbmsVersion).find("mariadb") != std::string::npos;
}

}  // namespace seltobat
