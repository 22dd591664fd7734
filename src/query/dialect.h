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
  // The connection's character set (SJIS, GBK, Big5 ...) has characters whose
  // second byte is a backslash: bytes above 127 cannot be read one by one.
  bool backslashTrailBytes = false;
  std::string clientCharset;  // as the server names it
  // Why the reading is not known (engine kUnknown); German, for the report.
  std::string unknownWhy;
};

// The setting that changes how the engine of that name reads literals, as a
// statement that gives it as text; empty where none does.
std::string SettingQuery(std::string_view dbmsName);

// The dialect of the engine of that name with the setting's value (nothing
// where it could not be read).
Dialect DialectOf(std::string_view dbmsName, const std::optional<std::string>& setting);

// The statement that gives the character set in which the server reads what
// the client sends; empty for an engine that reads bytes as they are.
std::string CharsetQuery(std::string_view dbmsName);

// Notes the client's character set (nothing where it could not be read, which
// counts as one whose characters may end in a backslash).
void SetClientCharset(Dialect& dialect, const std::optional<std::string>& charset);

// Asks the open connection.
Dialect LearnDialect(const Database& database);

}  // namespace seltobat
