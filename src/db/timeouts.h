// Bounds on the waits of a connection: the login and the statement. ODBC's
// attributes for both are set for every driver; where a driver ignores one,
// what that driver or its database engine offers instead.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "db/odbc.h"

namespace seltobat::odbc {

// The drivers that need their own means, known by the file name of the
// driver library (which the vendor fixes, unlike the name it is listed under).
enum class DriverKind {
  kOther,
  kMariaDb,  // MariaDB Connector/ODBC: ignores the login timeout, has CONN_TIMEOUT
  kSqlite,   // SQLite's driver: ignores both; its busy timeout bounds lock waits
};

// The driver of a data source as the driver manager lists it; kOther when the
// data source or its driver's library is not listed.
DriverKind DriverOfDataSource(SQLHENV env, const std::string& dsn);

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
// connection; empty for one that connects with SQLConnect alone (a driver
// that needs nothing more, or a name that no connection string could hold).
std::string ConnectionString(DriverKind kind, const Login& login);

// Sets the statement's timeout; false when the driver does not keep it.
bool SetQueryTimeout(SQLHSTMT stmt, int seconds);

// For a driver that does not keep the statement timeout: the session's own
// bound, where the database offers one (MariaDB's max_statement_time). False
// when there is none.
bool BoundSessionStatements(SQLHDBC dbc, int seconds);

// The line that a failure after at least the allowed time gets.
std::string RanTooLongLine(int seconds);

// Whole seconds since start, as a failure's timing is judged.
inline bool RanAtLeast(std::chrono::steady_clock::time_point start, int seconds) {
  return seconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds);
}

}  // namespace seltobat::odbc
