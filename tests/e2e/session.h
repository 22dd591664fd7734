// A session of a test's own beside the tool's: it holds locks, or asks what
// the database is doing.
#pragma once

#include <optional>
#include <string>

#include "db/odbc.h"
#include "testenv.h"

namespace seltobat::test {

inline std::string LoginOf(const Backend& backend) {
  return "DSN=" + backend.dsn + ";UID=" + backend.user + ";PWD=" + backend.password;
}

// A session of the test's own; what it began is rolled back when it ends.
class Session {
 public:
  Session(const std::string& connection, bool autocommit) : env_(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    SQLSetEnvAttr(env_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    dbc_.emplace(SQL_HANDLE_DBC, env_.get());
    SQLSetConnectAttr(dbc_->get(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                          autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                      0);
    std::string text = connection;
    odbc::Check(SQLDriverConnect(dbc_->get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                 SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                *dbc_, "SQLDriverConnect");
  }
  ~Session() {
    SQLEndTran(SQL_HANDLE_DBC, dbc_->get(), SQL_ROLLBACK);
    SQLDisconnect(dbc_->get());
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs statement; the first value of its first row, or "" without one.
  std::string Run(const std::string& statement) {
    const odbc::Handle stmt(SQL_HANDLE_STMT, dbc_->get());
    std::string text = statement;
    odbc::Check(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS), stmt,
                "SQLExecDirect");
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.get(), &columns);
    if (columns == 0 || SQLFetch(stmt.get()) != SQL_SUCCESS) return "";
    char value[256] = {};
    SQLLEN length = 0;
    odbc::Check(SQLGetData(stmt.get(), 1, SQL_C_CHAR, value, sizeof value, &length), stmt,
                "SQLGetData");
    return length > 0 ? value : "";
  }

 private:
  odbc::Handle env_;
  std::optional<odbc::Handle> dbc_;
};

}  // namespace seltobat::test
