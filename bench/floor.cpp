// The floor for a whole run: connect through ODBC, run the statement, fetch
// the first row and read its columns as text, write them to a file as safely
// as the tool must (a temporary file flushed to the disk, renamed over the
// target, the folder flushed), nothing else.
//   floor [-o FILE] DSN USER PASSWORD SQL [BYTES]
// With BYTES, each column is read only up to that many bytes (one piece), as
// a client that cannot use more of a value would. Without -o no file is
// written.
#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Fail(const char* step) {
  std::fprintf(stderr, "floor: %s failed\n", step);
  return 1;
}

SQLCHAR* Text(char* text) { return reinterpret_cast<SQLCHAR*>(text); }

bool WriteDurably(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return false;
  const bool written =
      write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool flushed = fsync(file) == 0;
  if (close(file) != 0 || !written || !flushed) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return false;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (directory < 0) return false;
  const bool folderFlushed = fsync(directory) == 0;
  return close(directory) == 0 && folderFlushed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
    out = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: floor [-o FILE] DSN USER PASSWORD SQL [BYTES]\n");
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
  std::string file = "@echo off\r\n";
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    SQLLEN indicator = 0;
    SQLRETURN rc;
    bool first = true;
    do {  // long values come in pieces; the file gets the first
      rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                      &indicator);
      if (first && SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA) {
        file += "set C" + std::to_string(column) + "=" + buffer.data() + "\r\n";
      }
      first = false;
    } while (rc == SQL_SUCCESS_WITH_INFO && prefix == 0);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) return Fail("SQLGetData");
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  if (out != nullptr && !WriteDurably(out, file)) return Fail("writing the file");
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}
