/*
 * Turns what the driver says of a prepared statement into text for a report: the marker count
 * taken at Prepare, then a name and a readable SQL type for each result column. A DatabaseError
 * while describing does not leave the code here; its message goes into the result instead.
 */
#include "db/describe.h"

#include <string_view>

namespace seltobat {
namespace {

// Size is shown only for types declared with a length or precision, digits only for DECIMAL and
// NUMERIC: SQL_NUMERIC with size 10 and digits 2 gives "NUMERIC(10,2)".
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
      // A type code without a case keeps its number, so 101 gives "Typ 101" rather than an error.
      return "Typ " + std::to_string(type);
  }
}

}  // namespace

StatementDescription DescribePrepared(Query& query) {
  StatementDescription result;
  result.markers = query.Markers();
  try {
    // psqlODBC with its own parser finds an unknown column only here.
    for (const odbc::ColumnDescription& column : query.DescribeResult()) {
      result.columns.push_back({column.name, TypeName(column.type, column.size, column.digits)});
    }
  } catch (const DatabaseError& error) {
    result.describeError = error.what();
    // A result with describeError set has no columns, while markers, read before the try, stays.
    // An unprepared query ends here too, since DescribeResult throws for it.
    result.columns.clear();
  }
  return result;
}

}  // namespace seltobat
