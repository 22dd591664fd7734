#include "db/odbc_statement.h"

#include <algorithm>
#include <array>

#include "db/statement_watch.h"
#include "db/timeouts.h"

namespace seltobat::odbc {
namespace {

// The database measures its bound from its own start of the statement and by
// its own clock: a failure this close to the bound is the bound.
constexpr std::chrono::milliseconds kClockTolerance{100};

SQLCHAR* Text(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

}  // namespace

Statement::Statement(const Connection& connection, int seconds, StatementWatch* watch)
    : connection_(connection),
      stmt_(SQL_HANDLE_STMT, connection.get()),
      seconds_(seconds),
      watch_(watch) {}

// Each call gets what remains of the statement's time, counted from its first
// call (the database's own clock runs between the calls too); none is made
// when nothing remains.
void Statement::BeforeTimedCall() {
  const auto now = std::chrono::steady_clock::now();
  if (!start_) start_ = now;
  if (seconds_ <= 0) return;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(seconds_) - (now - *start_));
  if (remaining.count() <= 0) throw DatabaseError(RanTooLongLine(seconds_), "HYT00");
  BoundNextCall(connection_, *this, remaining, seconds_);
}

// A failure that came when the statement had run its allowed time is most
// likely the bound itself (each driver and database words it differently);
// either way the statement did run longer than allowed.
void Statement::CheckInTime(SQLRETURN rc, const char* action) const {
  if (SQL_SUCCEEDED(rc)) return;
  const DatabaseError error = Failure(rc, stmt_.type(), stmt_.get(), action, connection_.Secret());
  if (seconds_ <= 0 || !start_ ||
      std::chrono::steady_clock::now() - *start_ + kClockTolerance <
          std::chrono::seconds(seconds_)) {
    throw error;
  }
  throw DatabaseError(std::string(error.what()) + "\n" + RanTooLongLine(seconds_), error.sqlstate(),
                      error.status());
}

void Statement::Prepare(std::string text) {
  BeforeTimedCall();  // SQLite waits here for a lock
  const WatchedCall watched(watch_, stmt_.get());
  CheckInTime(SQLPrepare(stmt_.get(), Text(text), static_cast<SQLINTEGER>(text.size())),
              "SQLPrepare");
}

std::optional<int> Statement::Markers() {
  // Some drivers ask the server only when the markers are counted.
  const WatchedCall watched(watch_, stmt_.get());
  SQLSMALLINT markers = 0;
  // Unchecked: a driver that cannot count them leaves the count unknown.
  if (!SQL_SUCCEEDED(SQLNumParams(stmt_.get(), &markers))) return std::nullopt;
  return markers;
}

void Statement::ResetParams() {
  Check(SQLFreeStmt(stmt_.get(), SQL_RESET_PARAMS), stmt_, "SQLFreeStmt", connection_.Secret());
}

void Statement::BindText(SQLUSMALLINT number, std::string& value, SQLLEN& length) {
  length = static_cast<SQLLEN>(value.size());
  Check(SQLBindParameter(stmt_.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                         std::max<SQLULEN>(value.size(), 1), 0, value.data(),
                         static_cast<SQLLEN>(value.size()), &length),
        stmt_, "SQLBindParameter", connection_.Secret());
}

void Statement::Execute() {
  BeforeTimedCall();
  const SQLRETURN rc = SQLExecute(stmt_.get());
  if (rc != SQL_NO_DATA) CheckInTime(rc, "SQLExecute");
}

int Statement::ResultColumns() {
  // Some drivers send the prepared statement to be described only now.
  const WatchedCall watched(watch_, stmt_.get());
  SQLSMALLINT columns = 0;
  CheckInTime(SQLNumResultCols(stmt_.get(), &columns), "SQLNumResultCols");
  return columns;
}

bool Statement::MoreResults() {
  const SQLRETURN rc = SQLMoreResults(stmt_.get());
  if (rc == SQL_NO_DATA) return false;
  CheckInTime(rc, "SQLMoreResults");
  return true;
}

bool Statement::Fetch() {
  BeforeTimedCall();
  const SQLRETURN rc = SQLFetch(stmt_.get());
  if (rc == SQL_NO_DATA) return false;
  CheckInTime(rc, "SQLFetch");
  return true;
}

// Unchecked here: ReadColumn reads the answer piece by piece and checks it.
DriverAnswer Statement::GetData(SQLUSMALLINT column, SQLSMALLINT type, char* buffer, SQLLEN room) {
  DriverAnswer answer;
  answer.rc = SQLGetData(stmt_.get(), column, type, buffer, room, &answer.indicator);
  return answer;
}

std::optional<SQLLEN> Statement::ColumnType(SQLUSMALLINT column) {
  SQLLEN type = 0;
  // Unchecked: a driver that cannot say leaves the type unknown.
  if (!SQL_SUCCEEDED(SQLColAttribute(stmt_.get(), column, SQL_DESC_CONCISE_TYPE, nullptr, 0,
                                     nullptr, &type))) {
    return std::nullopt;
  }
  return type;
}

ColumnDescription Statement::DescribeColumn(SQLUSMALLINT column) {
  // Describing may wait for a lock, as preparing does.
  const WatchedCall watched(watch_, stmt_.get());
  std::array<SQLCHAR, 256> name{};
  SQLSMALLINT nameLength = 0, nullable = 0;
  ColumnDescription description;
  Check(SQLDescribeCol(stmt_.get(), column, name.data(), static_cast<SQLSMALLINT>(name.size()),
                       &nameLength, &description.type, &description.size, &description.digits,
                       &nullable),
        stmt_, "SQLDescribeCol", connection_.Secret());
  description.name = reinterpret_cast<const char*>(name.data());
  return description;
}

void Statement::ExecDirect(std::string text) {
  Check(SQLExecDirect(stmt_.get(), Text(text), static_cast<SQLINTEGER>(text.size())), stmt_,
        "SQLExecDirect", connection_.Secret());
}

// Unchecked: closing is cleanup on the way out or before the next run; a
// driver that fails to close the cursor loses nothing, and freeing the
// handle ends it.
void Statement::CloseCursor() { SQLFreeStmt(stmt_.get(), SQL_CLOSE); }

bool Statement::SetQueryTimeout(int seconds) {
  const auto wanted = static_cast<SQLULEN>(seconds);
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt_.get(), SQL_ATTR_QUERY_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(wanted), 0))) {
    return false;
  }
  SQLULEN kept = 0;
  return SQL_SUCCEEDED(SQLGetStmtAttr(stmt_.get(), SQL_ATTR_QUERY_TIMEOUT, &kept, 0, nullptr)) &&
         kept == wanted;
}

// Unchecked: the thread that runs the call learns of the cancel from its
// call's failure; a driver that cannot cancel leaves the wait to the
// database's own bound and the process's deadline.
void Cancel(SQLHSTMT stmt) { SQLCancel(stmt); }

}  // namespace seltobat::odbc
