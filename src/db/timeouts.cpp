#include "db/timeouts.h"

#include <vector>

namespace seltobat::odbc {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The text of an ODBC character buffer up to its terminating zero.
std::string BufferText(const std::vector<SQLCHAR>& buffer) {
  return reinterpret_cast<const char*>(buffer.data());
}

// The driver's description (the name it is listed under) of a data source.
std::string DriverDescription(SQLHENV env, const std::string& dsn) {
  std::vector<SQLCHAR> name(SQL_MAX_DSN_LENGTH + 1), description(1024);
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDataSources(
        env, direction, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        description.data(), static_cast<SQLSMALLINT>(description.size()), &descriptionLength);
    if (!SQL_SUCCEEDED(rc)) return {};
    if (SameNameIgnoringCase(BufferText(name), dsn)) return BufferText(description);
  }
}

// The file name of a driver's library, lower case and without its folder.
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
      if (text.size() > 7 && SameNameIgnoringCase(text.substr(0, 7), "Driver=")) {
        std::string file(text.substr(text.find_last_of("/\\:") + 1));
        for (char& c : file) c = LowerAscii(c);
        return file;
      }
      entry += text.size() + 1;
    }
    return {};
  }
}

}  // namespace

DriverKind DriverOfDataSource(SQLHENV env, const std::string& dsn) {
  const std::string description = DriverDescription(env, dsn);
  if (description.empty()) return DriverKind::kOther;
  const std::string library = DriverLibrary(env, description);
  if (library.starts_with("libmaodbc.") || library.starts_with("maodbc.")) {
    return DriverKind::kMariaDb;
  }
  if (library.starts_with("libsqlite3odbc") || library.starts_with("sqlite3odbc")) {
    return DriverKind::kSqlite;
  }
  return DriverKind::kOther;
}

std::string Braced(std::string_view value) {
  std::string text = "{";
  for (char c : value) {
    text += c;
    if (c == '}') text += '}';
  }
  return text + "}";
}

std::string ConnectionString(DriverKind kind, const Login& login) {
  if (kind == DriverKind::kOther) return {};
  // A name that ODBC forbids in data source names could carry attributes of
  // its own; a zero byte would end the string early. Such a login goes as
  // SQLConnect's separate arguments, as every other, and only the process's
  // deadline bounds it.
  // MariaDB's driver (3.1.15) drops white space at either end of a value,
  // braced or not.
  const auto unfit = [](const std::string& text) {
    constexpr char kWhite[] = " \t\r\n\v\f";
    return text.find('\0') != std::string::npos ||
           (!text.empty() && (std::string_view(kWhite).find(text.front()) != std::string::npos ||
                              std::string_view(kWhite).find(text.back()) != std::string::npos));
  };
  if (login.dsn.empty() || login.dsn.find_first_of("[]{}(),;?*=!@\\") != std::string::npos ||
      unfit(login.dsn) || unfit(login.user) || unfit(login.password)) {
    return {};
  }
  if (kind == DriverKind::kMariaDb) {
    return "DSN=" + login.dsn + ";UID=" + Braced(login.user) + ";PWD=" + Braced(login.password) +
           ";CONN_TIMEOUT=" + std::to_string(login.loginSeconds);
  }
  // SQLite has no login: its driver ignores user and password. A locked file
  // makes opening wait as long as a statement's lock, up to the busy timeout.
  return "DSN=" + login.dsn + ";Timeout=" + std::to_string(login.lockSeconds * 1000LL);
}

bool SetQueryTimeout(SQLHSTMT stmt, int seconds) {
  const auto wanted = static_cast<SQLULEN>(seconds);
  if (!SQL_SUCCEEDED(
          SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(wanted), 0))) {
    return false;
  }
  SQLULEN kept = 0;
  return SQL_SUCCEEDED(SQLGetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, &kept, 0, nullptr)) &&
         kept == wanted;
}

bool BoundSessionStatements(SQLHDBC dbc, int seconds) {
  std::vector<SQLCHAR> name(256);
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name.data(),
                                static_cast<SQLSMALLINT>(name.size()), &length)) ||
      BufferText(name) != "MariaDB") {
    return false;
  }
  Handle stmt(SQL_HANDLE_STMT, dbc);
  std::string set = "SET SESSION max_statement_time=" + std::to_string(seconds);
  return SQL_SUCCEEDED(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(set.data()),
                                     static_cast<SQLINTEGER>(set.size())));
}

std::string RanTooLongLine(int seconds) {
  return "Die Anweisung lief laenger, als der Abschnitt erlaubt (TIMEOUT=" +
         std::to_string(seconds) + " Sekunden)";
}

}  // namespace seltobat::odbc
