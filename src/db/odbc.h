// A thin layer over the ODBC C API: owned handles, typed errors, one checked path.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

#include "common/run_error.h"

namespace seltobat {

// The console's report of a database failure, built here only: "Exception bei
// Datenbank", the operation that failed where one is named, the lines that
// say what failed (each ending in a line feed), a blank line.
std::string DatabaseReport(std::string_view operation, std::string_view lines);

// An error that the database or the driver reported. what() is its own text:
// every diagnostic record as "[SQLSTATE] message", one per line.
class DatabaseError : public RunError {
 public:
  DatabaseError(const std::string& message, std::string sqlstate, int status = kStatusUnexpected,
                std::string report = {})
      : RunError(status, message,
                 report.empty() ? DatabaseReport({}, message + "\n") : std::move(report)),
        sqlstate_(std::move(sqlstate)) {}
  const std::string& sqlstate() const noexcept { return sqlstate_; }

 private:
  std::string sqlstate_;
};

namespace odbc {

// Owns one ODBC handle and frees it; allocation failures throw DatabaseError.
class Handle {
 public:
  Handle(SQLSMALLINT type, SQLHANDLE parent);
  ~Handle();
  Handle(Handle&& other) noexcept;
  Handle& operator=(Handle&& other) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLHANDLE get() const noexcept { return handle_; }
  SQLSMALLINT type() const noexcept { return type_; }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = nullptr;
};

// An environment for ODBC 3 behaviour: the one way the programs set one up.
Handle Environment();

// Every diagnostic record of a handle; the first SQLSTATE goes to sqlstate.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* sqlstate = nullptr);

// The error of a failed call: every diagnostic record of the handle, else
// "<action> fehlgeschlagen" with the return code. The password must not reach
// the console, even inside a driver's message: a text that holds the secret
// is withheld whole (masking it in place would still show where it stands and
// what surrounds it), only its SQLSTATE is shown.
DatabaseError Failure(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, std::string_view action,
                      std::string_view secret = {});

// The one path for ODBC results: anything but success throws Failure(...).
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, std::string_view action,
           std::string_view secret = {});
inline void Check(SQLRETURN rc, const Handle& handle, std::string_view action,
                  std::string_view secret = {}) {
  Check(rc, handle.type(), handle.get(), action, secret);
}

}  // namespace odbc
}  // namespace seltobat
