// Bounds on the waits of a connection: the login and the statement. ODBC's
// attributes for both are set for every driver; where a driver ignores one,
// what that driver or its database engine offers instead.
#pragma once

#include <chrono>
#include <string>

#include "db/odbc_connection.h"

namespace seltobat::odbc {

class Statement;

// Sets the connection's bound for statements of up to seconds and says which
// kind it is: the driver's timeout where it keeps one, else the session's own
// bound where the database offers one, else SQLite's busy timeout (the
// connection string set it already).
StatementBound BoundStatements(const Connection& connection, int seconds);

// Before each call of a statement: its bound becomes what remains of the
// statement's time (which is more than zero), so that preparing, running and
// fetching take no more than that time together. Where narrowing costs a
// statement of its own (the session's bound, the busy timeout), it is sent
// only once a call has taken a noticeable part of the time.
void BoundNextCall(const Connection& connection, Statement& stmt,
                   std::chrono::milliseconds remaining, int seconds);

// The process's deadlines lie this far behind the bounds that the driver or
// the database keep themselves: they end only a wait that nothing else ends.
inline constexpr int kDeadlineGrace = 5;

// What a login gets that the driver did not end within its bound.
std::string ConnectOverdueReport(int loginSeconds);

// The line that a failure after at least the allowed time gets.
std::string RanTooLongLine(int seconds);

}  // namespace seltobat::odbc
