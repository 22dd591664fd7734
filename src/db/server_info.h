// Questions to the connected server about itself, for readers of its SQL.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/data_module.h"

namespace seltobat {

// The first row of a statement run on its own, its first `columns` columns as
// text; nothing when the statement fails (the failure read through the one
// ODBC path, the password withheld, and let go: the answer is then unknown),
// gives no row or a NULL.
std::optional<std::vector<std::string>> ReadTextRow(const Database& database,
                                                    const std::string& sql, int columns);

// The first column of that row.
std::optional<std::string> ReadScalarText(const Database& database, const std::string& sql);

}  // namespace seltobat
