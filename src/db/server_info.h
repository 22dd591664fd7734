// What the connected server and driver say about themselves, for readers of
// its SQL.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/data_module.h"

namespace seltobat {

// A text of SQLGetInfo (SQL_DBMS_NAME, SQL_DBMS_VER, SQL_DRIVER_NAME ...);
// empty when the connection is closed or the driver does not say. Drivers
// answer these from what they keep: the server is not asked.
std::string InfoText(const Database& database, unsigned short infoType);

// The driver's SQL_DBMS_NAME ("PostgreSQL", "MariaDB", "SQLite", ...).
std::string DbmsName(const Database& database);

// The first row of a statement run on its own, its first `columns` columns as
// text; nothing when the statement fails, gives no row or a NULL.
std::optional<std::vector<std::string>> ReadTextRow(const Database& database,
                                                    const std::string& sql, int columns);

// The first column of that row.
std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql);

}  // namespace seltobat
