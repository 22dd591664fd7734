// What the tool knows of the driver and the engine behind a connection, in
// one place and in two stages: before connecting, from the driver manager,
// the driver a data source names (what the login needs); after connecting,
// what the driver says of itself and its engine (SQLGetInfo only, the server
// is not asked). The login, the timeouts, the describing of results and the
// readers of the statement ask here.
#pragma once

#include <string>
#include <string_view>

#include "db/odbc_connection.h"
#include "sql/engine.h"

namespace seltobat {

// Before connecting: the driver of a data source as the driver manager lists
// it; kUnknown when the data source or its driver's library is not listed.
Driver DriverOfDataSource(SQLHENV env, const std::string& dsn);

// After connecting: what the open connection's driver says.
struct ConnectedDriver {
  std::string driverName;  // SQL_DRIVER_NAME: the library's file name
  std::string driverVersion;
  std::string dbmsName;
  std::string dbmsVersion;
  Driver driver = Driver::kUnknown;
  Engine engine = Engine::kUnknown;
  bool mariaDb = false;
};
ConnectedDriver AskDriver(SQLHDBC dbc);

// Where to find the form of the connection's driver that gives text as
// Unicode, for one that cannot (German; psqlODBC's ANSI build, psqlodbca).
std::string UnicodeDriverHint(SQLHDBC dbc);

// Whether the driver is one measured to describe a prepared statement's
// result without running it; otherwise false, and reason names it (German).
bool DescribesWithoutRunning(const ConnectedDriver& driver, std::string& reason);

}  // namespace seltobat
