// What the connected server says about itself, for readers of its SQL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/data_module.h"

namespace seltobat {

// The driver's SQL_DBMS_NAME ("PostgreSQL", "MariaDB", "SQLite", ...); empty
// when the connection is closed or the driver does not say.
std::string DbmsName(const Database& database);

// The first column of the first row of a statement run on its own, as text;
// nothing when the statement fails, gives no row or gives NULL.
std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql);

}  // namespace seltobat
