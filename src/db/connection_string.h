// The connection string for drivers whose login is bounded only by an option
// of their own; every value in it braced or free of ODBC's special characters,
// so that none can add an attribute.
#pragma once

#include <string>
#include <string_view>

#include "db/driver_info.h"

namespace seltobat::odbc {

// The value between braces with every "}" doubled: one value to the driver,
// whatever it holds.
std::string Braced(std::string_view value);

struct Login {
  std::string dsn;
  std::string user;
  std::string password;
  int loginSeconds = 0;
  int lockSeconds = 0;  // how long a lock may be waited for
};

// The connection string for a driver that takes its bound as an option of the
// connection (MariaDB's CONN_TIMEOUT, SQLite's busy timeout); empty for one
// that connects with SQLConnect alone (a driver that needs nothing more, or a
// name that no connection string could hold).
std::string ConnectionString(Driver driver, const Login& login);

}  // namespace seltobat::odbc
