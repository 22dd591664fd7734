// The floor for a whole run: connect through ODBC, run the statement, fetch
// the first row and read its columns as text, nothing else.
//   floor DSN USER PASSWORD SQL [BYTES]
// With BYTES, each column is read only up to that many bytes (one piece), as
// a client that cannot use more of a value would.
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int Fail(const char* step) {
  std::fprintf(stderr, "floor: %s failed\n", step);
  return 1;
}

SQLCHAR* Text(char* text) { return reinterpret_cast<SQLCHAR*>(text); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: floor DSN USER PASSWORD SQL [BYTES]\n");
    return 2;
  }
  const long prefix = argc == 6 ? std::atol(argv[5]) : 0;
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return Fail("env");
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return Fail("dbc");
  if (!SQL_SUCCEEDED(SQLConnect(dbc, Text(argv[1]), SQL_NTS, Text(argv[2]), SQL_NTS, Text(argv[3]),
                                SQL_NTS))) {
    return Fail("SQLConnect");
  }
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return Fail("stmt");
  // Like the tool: no row limit (a driver may rewrite the statement for one);
  // the first record is read and the rest left unread.
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, Text(argv[4]), SQL_NTS))) return Fail("SQLExecDirect");
  SQLSMALLINT columns = 0;
  SQLNumResultCols(stmt, &columns);
  if (!SQL_SUCCEEDED(SQLFetch(stmt))) return Fail("SQLFetch");
  // Room for BYTES and the terminating zero, or 64 KB pieces.
  std::vector<char> buffer(prefix > 0 ? static_cast<size_t>(prefix) + 1 : 64 * 1024);
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    SQLLEN indicator = 0;
    SQLRETURN rc;
    do {  // long values come in pieces
      rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                      &indicator);
    } while (rc == SQL_SUCCESS_WITH_INFO && prefix == 0);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) return Fail("SQLGetData");
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}
