// The engines and drivers whose reading of a statement the tool knows, by the
// names they give: what the readers of the statement are chosen by. What the
// open connection says of them is asked in db/driver_info.h.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// The engines whose reading of a statement the tool knows.
enum class Engine { kUnknown, kSqlite, kPostgres, kMysql };

// The drivers the tool knows, by the file name of the driver library (which
// the vendor fixes, unlike the name it is listed under).
enum class Driver { kUnknown, kSqliteOdbc, kPsqlOdbc, kMariaDbOdbc };

// The engine of a SQL_DBMS_NAME ("PostgreSQL", "MariaDB", "SQLite", ...).
Engine EngineOf(std::string_view dbmsName);

// The driver of a library's file name, with or without its folder.
Driver DriverOf(std::string_view driverFile);

// A driver library's file name, lower case, without its folder.
std::string DriverFileName(std::string_view path);

// Whether a MySQL-speaking engine is MariaDB, by its name or version text.
bool IsMariaDb(std::string_view dbmsName, std::string_view dbmsVersion);

}  // namespace seltobat
