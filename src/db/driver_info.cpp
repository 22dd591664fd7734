#include "db/driver_info.h"

#include <vector>

#include "common/text.h"

#ifndef _WIN32
#include <odbcinst.h>
#endif

namespace seltobat {
namespace {

// The driver libraries whose describing of a prepared statement was measured
// not to run it, with every option of theirs that could matter (psqlODBC with
// and without server-side prepare and its own parser, Connector/ODBC with
// client-side prepare and multiple statements, SQLite ODBC with and without
// its step API): a table that was to be dropped stayed, no row was inserted.
struct DescribingRow {
  std::vector<std::string_view> libraries;
  int fromMajor;  // the lowest version measured
};

const std::vector<DescribingRow>& DescribingTable() {
  static const std::vector<DescribingRow> rows = {
      {{"sqlite3odbc.so", "libsqlite3odbc.so", "sqlite3odbc.dll"}, 0},
      {{"psqlodbca.so", "psqlodbcw.so", "psqlodbc30a.dll", "psqlodbc35w.dll"}, 13},
      {{"libmaodbc.so", "maodbc.dll"}, 3},
  };
  return rows;
}

// The text of an ODBC character buffer up to its terminating zero.
std::string BufferText(const std::vector<SQLCHAR>& buffer) {
  return reinterpret_cast<const char*>(buffer.data());
}

#ifdef _WIN32
// The driver's description (the name it is listed under) of a data source.
// Listing the data sources reads the registry, which costs little.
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
#else
// unixODBC reads its ini files anew for every entry that SQLDataSources and
// SQLDrivers list, so going through the lists costs the square of their
// length (with a few dozen data sources, more than the rest of a run):
// the two entries are asked for by name, one reading of each file. The same
// files, the same order (the user's data sources before the system's).
std::string ProfileString(const std::string& section, const char* key, const char* file) {
  std::vector<char> value(8192);
  const int length = SQLGetPrivateProfileString(section.c_str(), key, "", value.data(),
                                                static_cast<int>(value.size()), file);
  return length > 0 ? std::string(value.data()) : std::string();
}

// The driver's description (the name it is listed under) of a data source.
std::string DriverDescription(SQLHENV, const std::string& dsn) {
  return ProfileString(dsn, "Driver", "ODBC.INI");
}

// The library of a driver listed under that description.
std::string DriverLibrary(SQLHENV, const std::string& description) {
  return ProfileString(description, "Driver", "ODBCINST.INI");
}
#endif

}  // namespace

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
  const std::string library = DriverFileName(driver.driverName);
  const std::string_view version = driver.driverVersion;
  const Digits major = LeadingDigits(version);
  for (const DescribingRow& row : DescribingTable()) {
    for (std::string_view measured : row.libraries) {
      if (library == measured && static_cast<int>(major.value) >= row.fromMajor) {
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
