/*
 * Owns ODBC handles and turns failed calls into DatabaseError. A return code goes through Check;
 * on failure, Failure collects the handle's diagnostic records, withholds the text if it holds the
 * secret, and builds the exception. Handle's constructor takes the same path, but reads the
 * parent's records.
 */
#include "db/odbc.h"

#include <utility>

#include "db/connection_string.h"

namespace seltobat {

// Needs lines to end in a line feed already, as the one added here then makes the blank line:
// "Connect" and "x" give the heading, x and an empty line.
std::string DatabaseReport(std::string_view operation, std::string_view lines) {
  std::string report = "Exception bei Datenbank";
  if (!operation.empty()) report.append(" ").append(operation);
  report.append("\n").append(lines).append("\n");
  return report;
}

}  // namespace seltobat

namespace seltobat::odbc {
namespace {

void TrimLineEnds(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

// The text, or in its place the note that it was withheld for holding the
// secret, as it stands or as a connection string holds it.
std::string Withheld(std::string text, const std::string& sqlstate, std::string_view secret) {
  // The empty secret must be tested first: find locates an empty string in every text, so every
  // message would be withheld.
  if (secret.empty() ||
      (text.find(secret) == std::string::npos && text.find(Braced(secret)) == std::string::npos)) {
    return text;
  }
  return "[" + sqlstate + "] Meldung des Treibers zurueckgehalten: sie enthaelt das Passwort";
}

}  // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  SQLRETURN rc = SQLAllocHandle(type, parent, &handle_);
  if (!SQL_SUCCEEDED(rc)) {
    handle_ = SQL_NULL_HANDLE;
    // A failed allocation leaves its diagnostics on the parent, as there is no new handle to ask:
    // the environment for a connection, otherwise the connection.
    SQLSMALLINT parentType = type == SQL_HANDLE_DBC ? SQL_HANDLE_ENV : SQL_HANDLE_DBC;
    if (parent == SQL_NULL_HANDLE) {
      throw DatabaseError("ODBC-Umgebung konnte nicht angelegt werden", "HY001");
    }
    Check(rc, parentType, parent, "SQLAllocHandle");
  }
}

Handle::~Handle() {
  if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
}

Handle::Handle(Handle&& other) noexcept
    : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}

Handle& Handle::operator=(Handle&& other) noexcept {
  // Without this test a self-move would free the handle and then keep its stale value.
  if (this != &other) {
    if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    type_ = other.type_;
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Handle Environment() {
  Handle env(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  // ODBC wants the version set before a connection is allocated from the environment. If this
  // throws, env frees the handle.
  Check(SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0),
        env, "SQLSetEnvAttr");
  return env;
}

std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* sqlstate) {
  std::string text;
  if (handle == SQL_NULL_HANDLE) return text;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    // Asks for the length only. The driver may answer SQL_SUCCESS_WITH_INFO because nothing
    // fitted, which SQL_SUCCEEDED accepts.
    SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &nativeError, nullptr, 0, &length);
    if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc)) break;
    // One byte more for the terminating null: length 5 gives a buffer of 6, cut back to 5 below.
    std::string message(static_cast<size_t>(length) + 1, '\0');
    rc = SQLGetDiagRec(type, handle, record, state, &nativeError,
                       reinterpret_cast<SQLCHAR*>(message.data()),
                       static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    message.resize(std::min<size_t>(static_cast<size_t>(length), message.size() - 1));
    TrimLineEnds(message);
    std::string code(reinterpret_cast<const char*>(state));
    // Set before the empty-text test, so a record without text still supplies its SQLSTATE.
    if (sqlstate && sqlstate->empty()) *sqlstate = code;
    if (message.empty()) continue;  // some drivers add a record with no text
    if (!text.empty()) text += '\n';
    text += "[" + code + "] " + message;
  }
  return text;
}

// Call it straight after the failed call, since the next ODBC call on the handle discards its
// records.
DatabaseError Failure(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, std::string_view action,
                      std::string_view secret) {
  std::string sqlstate;
  std::string text = Diagnostics(type, handle, &sqlstate);
  if (text.empty()) {
    text = std::string(action) + " fehlgeschlagen (ODBC-Rueckgabewert " + std::to_string(rc) + ")";
  }
  return DatabaseError(Withheld(std::move(text), sqlstate, secret), sqlstate);
}

void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, std::string_view action,
           std::string_view secret) {
  // SQL_NO_DATA is not a success either and throws, so a caller that expects it must test for it
  // first.
  if (!SQL_SUCCEEDED(rc)) throw Failure(rc, type, handle, action, secret);
}

}  // namespace seltobat::odbc
