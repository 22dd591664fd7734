// How the connected database reads literals, quoted names and comments: the
// engine by the name its driver gives, and the settings that change its
// reading, as the server gives them: the steps ask it once per run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/engine.h"

namespace seltobat {

struct Dialect {
  Engine engine = Engine::kUnknown;
  std::string dbmsName;           // as the driver gives it
  bool standardStrings = true;    // PostgreSQL: '...' reads \ as itself
  bool backslashEscapes = false;  // MySQL and MariaDB: \ escapes in '...' and "..."
  bool ansiQuotes = false;        // MySQL and MariaDB: "..." is a name
  bool brackets = false;          // MariaDB from 10.4.5 with MSSQL: [...] is a name
  bool mariaDb = false;           // MariaDB, not MySQL
  std::string dbmsVersion;        // as the driver gives it
  // The driver, whose own pass over the statement text the tool knows; any
  // other is read as every known one might read.
  Driver driver = Driver::kUnknown;
  std::string driverName;  // the driver's file name, as it gives it
  // Whether the settings were read from the server; until then the readings
  // of every setting are possible.
  bool settingsRead = false;
  // A session setting the tool has no reading for (a sql_mode it does not
  // know): a text key value is refused (German, for the report).
  std::string unknownSetting;
  // The connection's character set, as the server names it; empty where it
  // could not be read.
  std::string clientCharset;
  // Its characters of several bytes can end in a byte below 128 (SJIS, GBK,
  // Big5 ...: a reader of single bytes sees a quote or a backslash there), or
  // it is not known: bytes above 127 cannot be read one by one.
  bool asciiTrailBytes = false;
  // MySQL and MariaDB: the classes of the bytes above 127 that the server's
  // lexer asks (blanks between tokens, what ends "--") are the character
  // set's (see SqlReader); without them no byte above 127 is read.
  bool byteClassesKnown = false;
  std::array<std::uint64_t, 2> highBlanks{};
  std::array<std::uint64_t, 2> highDashEnds{};
  // Windows: the ANSI code page in which the driver manager reads the text
  // where a character of it can end in a byte below 128 (932, 936 ...); 0
  // where none does.
  unsigned ansiCodePage = 0;
  // Why the reading is not known (engine kUnknown); German, for the report.
  std::string unknownWhy;
};

// The setting that changes how the engine of that name reads literals, as a
// statement that gives it as text; empty where none does.
std::string SettingQuery(std::string_view dbmsName);

// The dialect of the engine of that name with the setting's value (nothing
// where it could not be read); the version decides what some settings do.
Dialect DialectOf(std::string_view dbmsName, const std::optional<std::string>& setting,
                  std::string_view dbmsVersion = {});

// Notes the client's character set (nothing where it could not be read, which
// counts as one whose characters may end in a byte below 128) and what the
// tool knows of its bytes; the engine must be set.
void SetClientCharset(Dialect& dialect, const std::optional<std::string>& charset);

// The dialect under every setting that the engine allows, the one in force
// among them; just the dialect itself once its settings were read.
std::vector<Dialect> SettingVariants(const Dialect& dialect);

}  // namespace seltobat
