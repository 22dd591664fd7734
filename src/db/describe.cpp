#include "db/describe.h"

#include <array>
#include <string_view>

namespace seltobat {
namespace {

std::string Info(SQLHDBC dbc, SQLUSMALLINT what) {
  std::array<SQLCHAR, 256> text{};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(
          SQLGetInfo(dbc, what, text.data(), static_cast<SQLSMALLINT>(text.size()), &length))) {
    return {};
  }
  return reinterpret_cast<const char*>(text.data());
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The leading number of a version text ("13.02.0000" gives 13).
int Major(std::string_view version) {
  int major = 0;
  for (char c : version) {
    if (c < '0' || c > '9') break;
    major = major * 10 + (c - '0');
  }
  return major;
}

// Drivers whose describing of a prepared statement was measured not to run it,
// with every option of theirs that could matter (psqlODBC with and without
// server-side prepare and its own parser, Connector/ODBC with client-side
// prepare and multiple statements, SQLite ODBC with and without its step API):
// a table that was to be dropped stayed, no row was inserted. Library name
// (lower case, without folder) and the lowest version measured.
struct KnownDriver {
  std::string_view library;
  int major;
};
constexpr KnownDriver kKnownDrivers[] = {
    {"psqlodbca.so", 13},    {"psqlodbcw.so", 13},     {"psqlodbc30a.dll", 13},
    {"psqlodbc35w.dll", 13}, {"libmaodbc.so", 3},      {"maodbc.dll", 3},
    {"sqlite3odbc.so", 0},   {"libsqlite3odbc.so", 0}, {"sqlite3odbc.dll", 0},
};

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

bool DescribesWithoutRunning(const Database& database, std::string& reason) {
  std::string library = Info(database.handle(), SQL_DRIVER_NAME);
  const std::string version = Info(database.handle(), SQL_DRIVER_VER);
  library = Lower(library.substr(library.find_last_of("/\\") + 1));
  for (const KnownDriver& known : kKnownDrivers) {
    if (library == known.library && Major(version) >= known.major) return true;
  }
  reason = "vom Treiber '" + library + "' " + version +
           " ist nicht bekannt, dass er das Ergebnis ohne Ausfuehren beschreibt";
  return false;
}

StatementDescription DescribeStatement(Database& database, const std::string& sql, bool describe) {
  StatementDescription result;
  odbc::Handle stmt(SQL_HANDLE_STMT, database.handle());
  std::string text = sql;
  const SQLRETURN prepared = SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                        static_cast<SQLINTEGER>(text.size()));
  if (!SQL_SUCCEEDED(prepared)) {
    result.prepareError = odbc::Diagnostics(stmt.type(), stmt.get());
    if (result.prepareError.empty()) result.prepareError = "SQLPrepare fehlgeschlagen";
    return result;
  }
  SQLSMALLINT markers = 0;
  if (SQL_SUCCEEDED(SQLNumParams(stmt.get(), &markers))) result.markers = markers;
  if (!describe) return result;

  result.described = true;
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &count))) {
    result.describeError = odbc::Diagnostics(stmt.type(), stmt.get());
    if (result.describeError.empty()) result.describeError = "SQLNumResultCols fehlgeschlagen";
    return result;
  }
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    std::array<SQLCHAR, 256> name{};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(stmt.get(), i, name.data(),
                                      static_cast<SQLSMALLINT>(name.size()), &nameLength, &type,
                                      &size, &digits, &nullable))) {
      // psqlODBC with its own parser finds an unknown column only here.
      result.describeError = odbc::Diagnostics(stmt.type(), stmt.get());
      if (result.describeError.empty()) result.describeError = "SQLDescribeCol fehlgeschlagen";
      result.columns.clear();
      return result;
    }
    result.columns.push_back(
        {reinterpret_cast<const char*>(name.data()), TypeName(type, size, digits)});
  }
  return result;
}

}  // namespace seltobat
