// One ODBC statement as the tool runs it: the handle, the password that its
// failures withhold, the time that all its calls together may take and the
// watch that may cancel its waits, owned together. Every call on a statement
// goes through here and through the one checked path (odbc::Check), which
// names the call in the error.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "db/odbc.h"
#include "db/odbc_connection.h"

namespace seltobat {

class StatementWatch;

namespace odbc {

// What the driver answers to one SQLGetData call: its return code and the
// length indicator (the bytes are in the buffer it was given).
struct DriverAnswer {
  SQLRETURN rc = SQL_SUCCESS;
  SQLLEN indicator = 0;
};

// A result column as the driver describes it.
struct ColumnDescription {
  std::string name;
  SQLSMALLINT type = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
};

class Statement {
 public:
  // seconds bounds preparing, running and fetching together, counted from the
  // first of those calls (0: no bound); watch, where there is one, may cancel
  // the waits of preparing and describing, which no timeout of a driver covers.
  explicit Statement(const Connection& connection, int seconds = 0,
                     StatementWatch* watch = nullptr);

  SQLHSTMT get() const noexcept { return stmt_.get(); }

  void Prepare(std::string text);
  // How many markers the driver parsed; nothing when it cannot say.
  std::optional<int> Markers();
  void ResetParams();
  // value and length must stay where they are until the statement has run.
  void BindText(SQLUSMALLINT number, std::string& value, SQLLEN& length);
  // Runs the prepared statement; a statement that changed no row is no failure.
  void Execute();
  int ResultColumns();
  // Moves to the next result; false when there is none.
  bool MoreResults();
  // The next record; false when there is none.
  bool Fetch();
  DriverAnswer GetData(SQLUSMALLINT column, SQLSMALLINT type, char* buffer, SQLLEN room);
  // The column's SQL type; nothing when the driver cannot say.
  std::optional<SQLLEN> ColumnType(SQLUSMALLINT column);
  ColumnDescription DescribeColumn(SQLUSMALLINT column);
  // A statement of the tool's own, run at once and outside the time bound.
  void ExecDirect(std::string text);
  // Closes the cursor, if one is open.
  void CloseCursor();
  // Sets the driver's timeout; false when the driver does not keep it.
  bool SetQueryTimeout(int seconds);

 private:
  // Before a call that may wait: bounds it by what remains of the time (none
  // remaining throws HYT00).
  void BeforeTimedCall();
  // The checked path for the calls within the time: a failure once the
  // allowed time is used up says so in a line of its own.
  void CheckInTime(SQLRETURN rc, const char* action) const;

  const Connection& connection_;
  Handle stmt_;
  int seconds_;
  StatementWatch* watch_;
  std::optional<std::chrono::steady_clock::time_point> start_;
};

// Ends the call that another thread runs on stmt (it then fails with HY008
// where the driver honours it): the one call made across threads.
void Cancel(SQLHSTMT stmt);

}  // namespace odbc
}  // namespace seltobat
