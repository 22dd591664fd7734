#include "db/driver_info.h"

#include <vector>

#include "common/text.h"

namespace seltobat {
namespace {

// The known drivers: the beginnings of their library names, and the libraries
// whose describing of a prepared statement was measured not to run it, with
// every option of theirs that could matter (psqlODBC with and without
// server-side prepare and its own parser, Connector/ODBC with client-side
// prepare and multiple statements, SQLite ODBC with and without its step
// API): a table that was to be dropped stayed, no row was inserted.
struct DriverRow {
  Driver driver;
  std::vector<std::string_view> prefixes;
  std::vector<std::string_view> describing;
  int describingFromMajor;  // the lowest version measured
};

const std::vector<DriverRow>& DriverTable() {
  static const std::vector<DriverRow> rows = {
      {Driver::kSqliteOdbc,
       {"libsqlite3odbc", "sqlite3odbc"},
       {"sqlite3odbc.so", "libsqlite3odbc.so", "sqlite3odbc.dll"},
       0},
      {Driver::kPsqlOdbc,
       {"psqlodbc"},
       {"psqlodbca.so", "psqlodbcw.so", "psqlodbc30a.dll", "psqlodbc35w.dll"},
       13},
      {Driver::kMariaDbOdbc, {"libmaodbc.", "maodbc."}, {"libmaodbc.so", "maodbc.dll"}, 3},
  };
  return rows;
}

// The library's file name, lower case, without its folder.
std::string FileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\:");
  return LowerAscii(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The text of an ODBC character buffer up to its terminating zero.
std::string BufferText(const std::vector<SQLCHAR>& buffer) {
  return reinterpret_cast<const char*>(buffer.data());
}

// The driver's description (the name it is listed under) of a data source.
std::string DriverDescription(SQLHENV env, const std::string& dsn) {
  std::vector<SQLCHAR> name(SQL_MAX_DSN_LENGTH + 1), description(1024);
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDataSources(
        env, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        description.data(), static_cast<SQLSMALLINT>(description.size()), &descriptionLength);
    if (!SQL_SUCCEEDED(rc)) return {};  // the end of the list, or none to be had
    if (EqualsIgnoringCase(BufferText(name), dsn)) return BufferText(description);
  }
}

// The library of a driver listed under that description.
std::string DriverLibrary(SQLHENV env, const std::string& description) {
  std::vector<SQLCHAR> name(1024), attributes(8192);
  SQLSMALLINT nameLength = 0, attributesLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDrivers(
        env, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        attributes.data(), static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
    if (!SQL_SUCCEEDED(rc)) return {};
    if (BufferText(name) != description) continue;
    // "KEY=value" entries, each ended by a zero byte, the list by another.
    const char* entry = reinterpret_cast<const char*>(attributes.data());
    const char* end = entry + attributes.size();
    while (entry < end && *entry) {
      const std::string_view text(entry, std::char_traits<char>::length(entry));
      if (text.size() > 7 && EqualsIgnoringCase(text.substr(0, 7), "Driver=")) {
        return std::string(text.substr(7));
      }
      entry += text.size() + 1;
    }
    return {};
  }
}

}  // namespace

Engine EngineOf(std::string_view dbmsName) {
  const std::string name = LowerAscii(dbmsName);
  if (name.starts_with("postgresql")) return Engine::kPostgres;
  if (name.starts_with("mariadb") || name.starts_with("mysql")) return Engine::kMysql;
  if (name.starts_with("sqlite")) return Engine::kSqlite;
  return Engine::kUnknown;
}

Driver DriverOf(std::string_view driverFile) {
  const std::string name = FileName(driverFile);
  for (const DriverRow& row : DriverTable()) {
    for (std::string_view prefix : row.prefixes) {
      if (name.starts_with(prefix)) return row.driver;
    }
  }
  return Driver::kUnknown;
}

bool IsMariaDb(std::string_view dbmsName, std::string_view dbmsVersion) {
  return LowerAscii(dbmsName).starts_with("mariadb") ||
         LowerAscii(dbmsVersion).find("mariadb") != std::string::npos;
}

Driver DriverOfDataSource(SQLHENV env, const std::string& dsn) {
  const std::string description = DriverDescription(env, dsn);
  if (description.empty()) return Driver::kUnknown;
  return DriverOf(DriverLibrary(env, description));
}

std::string InfoText(SQLHDBC dbc, SQLUSMALLINT infoType) {
  if (dbc == SQL_NULL_HDBC) return {};
  std::vector<SQLCHAR> text(256);
  SQLSMALLINT length = 0;
  const SQLRETURN rc =
      SQLGetInfo(dbc, infoType, text.data(), static_cast<SQLSMALLINT>(text.size()), &length);
  // A driver that does not say is answered by what the tool knows least.
  if (!SQL_SUCCEEDED(rc)) return {};
  return BufferText(text);
}

ConnectedDriver AskDriver(SQLHDBC dbc) {
  ConnectedDriver asked;
  asked.driverName = InfoText(dbc, SQL_DRIVER_NAME);
  asked.driverVersion = InfoText(dbc, SQL_DRIVER_VER);
  asked.dbmsName = InfoText(dbc, SQL_DBMS_NAME);
  asked.dbmsVersion = InfoText(dbc, SQL_DBMS_VER);
  asked.driver = DriverOf(asked.driverName);
  asked.engine = EngineOf(asked.dbmsName);
  asked.mariaDb = asked.engine == Engine::kMysql && IsMariaDb(asked.dbmsName, asked.dbmsVersion);
  return asked;
}

bool DescribesWithoutRunning(const ConnectedDriver& driver, std::string& reason) {
  const std::string library = FileName(driver.driverName);
  const std::string_view version = driver.driverVersion;
  const Digits major = LeadingDigits(version);
  for (const DriverRow& row : DriverTable()) {
    for (std::string_view measured : row.describing) {
      if (library == measured && static_cast<int>(major.value) >= row.describingFromMajor) {
        return true;
      }
    }
  }
  reason = "vom Treiber '" + library + "' " + driver.driverVersion +
           " ist nicht bekannt, dass er das Ergebnis ohne Ausfuehren beschreibt";
  return false;
}

std::string UnicodeDriverHint(SQLHDBC dbc) {
  const std::string name = InfoText(dbc, SQL_DRIVER_NAME);
  const std::string shown = name.empty() ? "Der Treiber" : "Der Treiber " + name;
  std::string hint = shown + " gibt Text nicht als Unicode heraus; ";
  if (DriverOf(name) == Driver::kPsqlOdbc) {
    return hint +
           "die Unicode-Fassung von psqlODBC verwenden: psqlodbcw (unter Debian eingetragen als "
           "'PostgreSQL Unicode', unter Windows als 'PostgreSQL Unicode(x64)' oder 'PostgreSQL "
           "Unicode')";
  }
  return hint + "die Unicode-Fassung des Treibers verwenden";
}

}  // namespace seltobat
