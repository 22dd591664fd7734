#include "db/read_column.h"

#include <algorithm>

namespace seltobat {
namespace {

[[noreturn]] void BadLength(SQLLEN indicator) {
  throw DatabaseError(
      "Der Treiber meldet eine ungueltige Laenge des Werts: " + std::to_string(indicator), "HY000");
}

}  // namespace

std::string ReadColumn(const NextPiece& next, size_t keep, SQLHSTMT stmt, std::string_view secret,
                       size_t unit) {
  // Room for a piece (its terminating zero included) that does not go past
  // keep, in whole characters.
  const auto capped = [keep, unit](size_t wanted, size_t got) {
    const size_t room = keep == std::string::npos ? wanted : std::min(wanted, keep - got + unit);
    return (room + unit - 1) / unit * unit;
  };
  std::string value;
  size_t got = 0;
  size_t room = capped(256, got);  // first guess; the driver tells the rest's size
  for (bool first = true;; first = false) {
    value.resize(got + room);
    const DriverAnswer answer = next(value.data() + got, static_cast<SQLLEN>(room));
    if (answer.rc == SQL_NO_DATA) break;
    odbc::Check(answer.rc, SQL_HANDLE_STMT, stmt, "SQLGetData", secret);
    const SQLLEN indicator = answer.indicator;
    // NULL is a whole value: it cannot follow a piece.
    if (indicator == SQL_NULL_DATA && first) break;
    if (indicator < 0 && indicator != SQL_NO_TOTAL) BadLength(indicator);
    const bool truncated = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(room);
    if (!truncated) {
      got += static_cast<size_t>(indicator);
      break;
    }
    got += room - unit;  // the driver ends each piece with a terminating zero
    if (got >= keep) break;
    room = capped(indicator == SQL_NO_TOTAL ? room * 2
                                            : static_cast<size_t>(indicator) - (room - unit) + unit,
                  got);
  }
  value.resize(got);
  return value;
}

SQLSMALLINT UnicodeTextType(Driver driver) {
#ifdef _WIN32
  // sqliteodbc's Windows build gives no C type the stored bytes: SQL_C_CHAR
  // goes through the ANSI or OEM code page (its default OEMCP=1, invalid
  // bytes replaced), and SQL_C_BINARY decodes a text that reads X'...' as
  // hexadecimal digits. Its conversion to UTF-16 stays.
  (void)driver;
  return SQL_C_WCHAR;
#else
  return driver == Driver::kSqliteOdbc ? SQL_C_CHAR : SQL_C_WCHAR;
#endif
}

size_t Utf8Keep(size_t keep) {
  return keep == std::string::npos || keep > std::string::npos / 4 ? std::string::npos : 4 * keep;
}

}  // namespace seltobat
