// One ODBC connection as the tool holds it: environment and connection
// handle owned together, the password that no message may show, and every
// call on the connection through the one checked path.
#pragma once

#include <optional>
#include <string>

#include "db/odbc.h"

namespace seltobat::odbc {

// What bounds a statement's calls on a connection, found once after
// connecting (BoundStatements, db/timeouts.h).
enum class StatementBound {
  kNone,          // only the process's deadline
  kQueryTimeout,  // the driver keeps SQL_ATTR_QUERY_TIMEOUT
  kSessionTime,   // MariaDB's max_statement_time, for a driver that does not
  kBusyTimeout,   // SQLite: only waits for a locked file take time
};

class Connection {
 public:
  // An environment for ODBC 3 and a connection handle in it, not connected.
  explicit Connection(std::string secret);
  // A session still open is ended; nothing is left to report a failure to.
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&&) = delete;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  SQLHDBC get() const noexcept { return dbc_.get(); }
  SQLHENV environment() const noexcept { return env_.get(); }
  // The password, which every failure of the connection and its statements withholds.
  const std::string& Secret() const noexcept { return secret_; }

  void SetAttribute(SQLINTEGER attribute, SQLULEN value);
  // A setting the connection does without where the driver refuses it
  // (the caller has another way, or loses nothing); false then.
  // length: SQL_IS_INTEGER and the like for a driver's own attribute.
  bool TrySetAttribute(SQLINTEGER attribute, SQLULEN value, SQLINTEGER length = 0);

  // Name, user and password as separate arguments: none of them can add
  // attributes the way a connection string could.
  void Connect(const std::string& dsn, const std::string& user, const std::string& password);
  // A connection string whose values are braced by ConnectionString.
  void DriverConnect(const std::string& options);
  bool Connected() const noexcept { return connected_; }
  // Ends the session: the error when the driver could not (an open
  // transaction, for one); the session counts as ended either way.
  std::optional<DatabaseError> Disconnect();

  StatementBound Bound() const noexcept { return bound_; }
  void SetBound(StatementBound bound) noexcept { bound_ = bound; }

 private:
  Handle env_;
  Handle dbc_;
  std::string secret_;
  bool connected_ = false;
  StatementBound bound_ = StatementBound::kNone;
};

// A text of SQLGetInfo (SQL_DBMS_NAME, SQL_DBMS_VER, SQL_DRIVER_NAME ...);
// empty when the connection is closed or the driver does not say.
std::string InfoText(SQLHDBC dbc, SQLUSMALLINT infoType);

// Before connecting: the library of the driver that a data source names, as
// the driver manager lists them; empty where either is not listed.
std::string DataSourceDriverLibrary(SQLHENV env, const std::string& dsn);

}  // namespace seltobat::odbc
