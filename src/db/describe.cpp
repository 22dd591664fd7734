#include "db/describe.h"

#include <array>
#include <string_view>

namespace seltobat {
namespace {

std::string TypeName(SQLSMALLINT type, SQLULEN size, SQLSMALLINT digits) {
  const auto sized = [&](const char* name) {
    return std::string(name) + "(" + std::to_string(size) + ")";
  };
  switch (type) {
    case SQL_CHAR:
      return sized("CHAR");
    case SQL_VARCHAR:
      return sized("VARCHAR");
    case SQL_LONGVARCHAR:
      return "LONGVARCHAR";
    case SQL_WCHAR:
      return sized("WCHAR");
    case SQL_WVARCHAR:
      return sized("WVARCHAR");
    case SQL_WLONGVARCHAR:
      return "WLONGVARCHAR";
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return std::string(type == SQL_DECIMAL ? "DECIMAL(" : "NUMERIC(") + std::to_string(size) +
             "," + std::to_string(digits) + ")";
    case SQL_SMALLINT:
      return "SMALLINT";
    case SQL_INTEGER:
      return "INTEGER";
    case SQL_BIGINT:
      return "BIGINT";
    case SQL_TINYINT:
      return "TINYINT";
    case SQL_BIT:
      return "BIT";
    case SQL_REAL:
      return "REAL";
    case SQL_FLOAT:
      return "FLOAT";
    case SQL_DOUBLE:
      return "DOUBLE";
    case SQL_TYPE_DATE:
      return "DATE";
    case SQL_TYPE_TIME:
      return "TIME";
    case SQL_TYPE_TIMESTAMP:
      return "TIMESTAMP";
    case SQL_BINARY:
      return sized("BINARY");
    case SQL_VARBINARY:
      return sized("VARBINARY");
    case SQL_LONGVARBINARY:
      return "LONGVARBINARY";
    case SQL_GUID:
      return "GUID";
    default:
      return "Typ " + std::to_string(type);
  }
}

}  // namespace

StatementDescription DescribeStatement(Database& database, const std::string& sql, bool describe) {
  StatementDescription result;
  odbc::Handle stmt(SQL_HANDLE_STMT, database.handle());
  std::string text = sql;
  // Preparing and describing may wait for a lock: within the connection's watch.
  const WatchedCall watched(database.Watch, stmt.get());
  const SQLRETURN prepared = SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                        static_cast<SQLINTEGER>(text.size()));
  const std::string secret = database.Secret();
  const auto failure = [&](SQLRETURN rc, const char* action) -> std::string {
    return odbc::Failure(rc, stmt.type(), stmt.get(), action, secret).what();
  };
  if (!SQL_SUCCEEDED(prepared)) {
    result.prepareError = failure(prepared, "SQLPrepare");
    return result;
  }
  SQLSMALLINT markers = 0;
  if (SQL_SUCCEEDED(SQLNumParams(stmt.get(), &markers))) result.markers = markers;
  if (!describe) return result;

  result.described = true;
  SQLSMALLINT count = 0;
  if (const SQLRETURN rc = SQLNumResultCols(stmt.get(), &count); !SQL_SUCCEEDED(rc)) {
    result.describeError = failure(rc, "SQLNumResultCols");
    return result;
  }
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    std::array<SQLCHAR, 256> name{};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    const SQLRETURN rc =
        SQLDescribeCol(stmt.get(), i, name.data(), static_cast<SQLSMALLINT>(name.size()),
                       &nameLength, &type, &size, &digits, &nullable);
    if (!SQL_SUCCEEDED(rc)) {
      // psqlODBC with its own parser finds an unknown column only here.
      result.describeError = failure(rc, "SQLDescribeCol");
      result.columns.clear();
      return result;
    }
    result.columns.push_back(
        {reinterpret_cast<const char*>(name.data()), TypeName(type, size, digits)});
  }
  return result;
}

}  // namespace seltobat
