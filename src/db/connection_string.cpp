#include "db/connection_string.h"

namespace seltobat::odbc {

std::string Braced(std::string_view value) {
  std::string text = "{";
  for (char c : value) {
    text += c;
    if (c == '}') text += '}';
  }
  return text + "}";
}

std::string ConnectionString(Driver driver, const Login& login) {
  if (driver != Driver::kMariaDbOdbc && driver != Driver::kSqliteOdbc) return {};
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
  if (driver == Driver::kMariaDbOdbc) {
    return "DSN=" + login.dsn + ";UID=" + Braced(login.user) + ";PWD=" + Braced(login.password) +
           ";CONN_TIMEOUT=" + std::to_string(login.loginSeconds);
  }
  // SQLite has no login: its driver ignores user and password. A locked file
  // makes opening wait as long as a statement's lock, up to the busy timeout.
  return "DSN=" + login.dsn + ";Timeout=" + std::to_string(login.lockSeconds * 1000LL);
}

}  // namespace seltobat::odbc
