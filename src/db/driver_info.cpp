#include "db/driver_info.h"

#include <vector>

#include "common/text.h"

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

}  // namespace

Driver DriverOfDataSource(SQLHENV env, const std::string& dsn) {
  const std::string library = odbc::DataSourceDriverLibrary(env, dsn);
  return library.empty() ? Driver::kUnknown : DriverOf(library);
}

ConnectedDriver AskDriver(SQLHDBC dbc) {
  ConnectedDriver asked;
  asked.driverName = odbc::InfoText(dbc, SQL_DRIVER_NAME);
  asked.driverVersion = odbc::InfoText(dbc, SQL_DRIVER_VER);
  asked.dbmsName = odbc::InfoText(dbc, SQL_DBMS_NAME);
  asked.dbmsVersion = odbc::InfoText(dbc, SQL_DBMS_VER);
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
  const std::string name = odbc::InfoText(dbc, SQL_DRIVER_NAME);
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
