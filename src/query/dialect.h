// How the connected database reads literals, quoted names and comments: the
// engine by the name its driver gives, and the settings that change its
// reading, asked from the server once per run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/data_module.h"

namespace seltobat {

enum class Engine { kUnknown, kSqlite, kPostgres, kMysql };

struct Dialect {
  Engine engine = Engine::kUnknown;
  std::string dbmsName;           // as the driver gives it
  bool standardStrings = true;    // PostgreSQL: '...' reads \ as itself
  bool backslashEscapes = false;  // MySQL and MariaDB: \ escapes in '...' and "..."
  bool ansiQuotes = false;        // MySQL and MariaDB: "..." is a name
  // Why the reading is not known (engine kUnknown); German, for the report.
  std::string unknownWhy;
};

// The setting that changes how the engine of that name reads literals, as a
// statement that gives it as text; empty where none does.
std::string SettingQuery(std::string_view dbmsName);

// The dialect of the engine of that name with the setting's value (nothing
// where it could not be read).
Dialect DialectOf(std::string_view dbmsName, const std::optional<std::string>& setting);

// Asks the open connection.
Dialect LearnDialect(const Database& database);

}  // namespace seltobat
