#include "db/odbc_connection.h"

#include <utility>
#include <vector>

#include "common/text.h"

#ifndef _WIN32
#include <odbcinst.h>
#endif

namespace seltobat::odbc {
namespace {

SQLCHAR* Text(const std::string& text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.data()));
}

// The text of an ODBC character buffer up to its terminating zero.
std::string BufferText(const std::vector<SQLCHAR>& buffer) {
  return reinterpret_cast<const char*>(buffer.data());
}

}  // namespace

Connection::Connection(std::string secret)
    : env_(Environment()), dbc_(SQL_HANDLE_DBC, env_.get()), secret_(std::move(secret)) {}

Connection::~Connection() {
  if (connected_) static_cast<void>(Disconnect());
}

Connection::Connection(Connection&& other) noexcept
    : env_(std::move(other.env_)),
      dbc_(std::move(other.dbc_)),
      secret_(std::move(other.secret_)),
      connected_(std::exchange(other.connected_, false)),
      bound_(other.bound_) {}

void Connection::SetAttribute(SQLINTEGER attribute, SQLULEN value) {
  Check(SQLSetConnectAttr(dbc_.get(), attribute, reinterpret_cast<SQLPOINTER>(value), 0), dbc_,
        "SQLSetConnectAttr", secret_);
}

bool Connection::TrySetAttribute(SQLINTEGER attribute, SQLULEN value, SQLINTEGER length) {
  return SQL_SUCCEEDED(
      SQLSetConnectAttr(dbc_.get(), attribute, reinterpret_cast<SQLPOINTER>(value), length));
}

void Connection::Connect(const std::string& dsn, const std::string& user,
                         const std::string& password) {
  Check(SQLConnect(dbc_.get(), Text(dsn), static_cast<SQLSMALLINT>(dsn.size()), Text(user),
                   static_cast<SQLSMALLINT>(user.size()), Text(password),
                   static_cast<SQLSMALLINT>(password.size())),
        dbc_, "SQLConnect", secret_);
  connected_ = true;
}

void Connection::DriverConnect(const std::string& options) {
  Check(
      SQLDriverConnect(dbc_.get(), nullptr, Text(options), static_cast<SQLSMALLINT>(options.size()),
                       nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
      dbc_, "SQLDriverConnect", secret_);
  connected_ = true;
}

std::optional<DatabaseError> Connection::Disconnect() {
  if (!connected_) return std::nullopt;
  connected_ = false;
  const SQLRETURN rc = SQLDisconnect(dbc_.get());
  if (SQL_SUCCEEDED(rc)) return std::nullopt;
  return Failure(rc, dbc_.type(), dbc_.get(), "SQLDisconnect", secret_);
}

std::string InfoText(SQLHDBC dbc, SQLUSMALLINT infoType) {
  if (dbc == SQL_NULL_HDBC) return {};
  std::vector<SQLCHAR> text(256);
  SQLSMALLINT length = 0;
  const SQLRETURN rc =
      SQLGetInfo(dbc, infoType, text.data(), static_cast<SQLSMALLINT>(text.size()), &length);
  // A driver that does not say is answered by what the tool knows least.
  if (!SQL_SUCCEEDED(rc)) return {};
  return BufferText(text);
}

namespace {

#ifdef _WIN32
// The driver's description (the name it is listed under) of a data source.
// Listing the data sources reads the registry, which costs little.
std::string DriverDescription(SQLHENV env, const std::string& dsn) {
  std::vector<SQLCHAR> name(SQL_MAX_DSN_LENGTH + 1), description(1024);
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDataSources(
        env, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        description.data(), static_cast<SQLSMALLINT>(description.size()), &descriptionLength);
    if (!SQL_SUCCEEDED(rc)) return {};  // the end of the list, or none to be had
    if (EqualsIgnoringCase(BufferText(name), dsn)) return BufferText(description);
  }
}

// The library of a driver listed under that description.
std::string DriverLibrary(SQLHENV env, const std::string& description) {
  std::vector<SQLCHAR> name(1024), attributes(8192);
  SQLSMALLINT nameLength = 0, attributesLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDrivers(
        env, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        attributes.data(), static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
    if (!SQL_SUCCEEDED(rc)) return {};
    if (BufferText(name) != description) continue;
    // "KEY=value" entries, each ended by a zero byte, the list by another.
    const char* entry = reinterpret_cast<const char*>(attributes.data());
    const char* end = entry + attributes.size();
    while (entry < end && *entry) {
      const std::string_view text(entry, std::char_traits<char>::length(entry));
      if (text.size() > 7 && EqualsIgnoringCase(text.substr(0, 7), "Driver=")) {
        return std::string(text.substr(7));
      }
      entry += text.size() + 1;
    }
    return {};
  }
}
#else
// unixODBC reads its ini files anew for every entry that SQLDataSources and
// SQLDrivers list, so going through the lists costs the square of their
// length (with a few dozen data sources, more than the rest of a run):
// the two entries are asked for by name, one reading of each file. The same
// files, the same order (the user's data sources before the system's).
std::string ProfileString(const std::string& section, const char* key, const char* file) {
  std::vector<char> value(8192);
  const int length = SQLGetPrivateProfileString(section.c_str(), key, "", value.data(),
                                                static_cast<int>(value.size()), file);
  return length > 0 ? std::string(value.data()) : std::string();
}

std::string DriverDescription(SQLHENV, const std::string& dsn) {
  return ProfileString(dsn, "Driver", "ODBC.INI");
}

std::string DriverLibrary(SQLHENV, const std::string& description) {
  return ProfileString(description, "Driver", "ODBCINST.INI");
}
#endif

}  // namespace

std::string DataSourceDriverLibrary(SQLHENV env, const std::string& dsn) {
  const std::string description = DriverDescription(env, dsn);
  return description.empty() ? std::string() : DriverLibrary(env, description);
}

}  // namespace seltobat::odbc
