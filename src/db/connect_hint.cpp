#include "db/connect_hint.h"

namespace seltobat::odbc {
namespace {

#ifdef _WIN32
// A program sees only the data sources and drivers of its own bitness, each
// kept by an administrator of its own.
#ifdef _WIN64
constexpr const char* kNotFound =
    "Hinweis: Datenquelle und Treiber im ODBC-Administrator fuer 64 Bit pruefen: "
    "%WINDIR%\\System32\\odbcad32.exe";
#else
constexpr const char* kNotFound =
    "Hinweis: Datenquelle und Treiber im ODBC-Administrator fuer 32 Bit pruefen: "
    "%WINDIR%\\SysWOW64\\odbcad32.exe";
#endif
#else
// Which files unixODBC reads depends on ODBCINI, ODBCSYSINI and the user:
// odbcinst, run the same way, shows them and what they define.
constexpr const char* kNotFound =
    "Hinweis: welche odbc.ini gelesen werden, zeigt 'odbcinst -j'; die Datenquellen "
    "'odbcinst -q -s', die Treiber 'odbcinst -q -d'";
#endif

}  // namespace

std::string ConnectHintLine(std::string_view sqlstate) {
  // IM002: the driver manager found neither the data source nor a default driver.
  return sqlstate == "IM002" ? kNotFound : std::string();
}

}  // namespace seltobat::odbc
