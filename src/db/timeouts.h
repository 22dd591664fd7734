// Bounds on the waits of a connection: the login and the statement. ODBC's
// attributes for both are set for every driver; where a driver ignores one,
// what that driver or its database engine offers instead.
#pragma once

#include <chrono>
#include <string>

#include "db/driver_info.h"
#include "db/odbc.h"

namespace seltobat::odbc {

// Sets the statement's timeout; false when the driver does not keep it.
bool SetQueryTimeout(SQLHSTMT stmt, int seconds);

// For a driver that does not keep the statement timeout: the session's own
// bound, where the database offers one (MariaDB's max_statement_time). False
// when there is none.
bool BoundSessionStatements(SQLHDBC dbc, const ConnectedDriver& driver, int seconds);

// The process's deadlines lie this far behind the bounds that the driver or
// the database keep themselves: they end only a wait that nothing else ends.
inline constexpr int kDeadlineGrace = 5;

// What a login gets that the driver did not end within its bound.
std::string ConnectOverdueReport(int loginSeconds);

// The line that a failure after at least the allowed time gets.
std::string RanTooLongLine(int seconds);

// Whole seconds since start, as a failure's timing is judged.
inline bool RanAtLeast(std::chrono::steady_clock::time_point start, int seconds) {
  return seconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds);
}

}  // namespace seltobat::odbc
