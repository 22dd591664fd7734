#include "query/learn_dialect.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/code_page_bytes.h"
#include "db/driver_info.h"
#include "db/server_info.h"
#include "platform/platform.h"

namespace seltobat {
namespace {

// The ANSI code page where its characters of several bytes can end in a byte
// below 128, or where the tool does not know it; 0 where every byte below 128
// is a character of its own (and where there is no ANSI code page).
unsigned AnsiCodePageWithAsciiTrails() {
  const unsigned acp = AnsiCodePage();
  return acp == 0 || KindOfCodePage(acp) == CodePageKind::kSingleByte ? 0 : acp;
}

}  // namespace

Dialect ConnectedDialect(const Database& database) {
  const ConnectedDriver asked = AskDriver(database.handle());
  const Engine engine = asked.engine;
  // The engine's own reading with its default settings; SQLite has none.
  Dialect dialect =
      DialectOf(asked.dbmsName, engine == Engine::kPostgres ? "on" : "", asked.dbmsVersion);
  dialect.settingsRead = engine == Engine::kSqlite || engine == Engine::kUnknown;
  dialect.driverName = asked.driverName;
  dialect.driver = asked.driver;
  if (engine != Engine::kUnknown) SetClientCharset(dialect, std::nullopt);
  dialect.ansiCodePage = AnsiCodePageWithAsciiTrails();
  return dialect;
}

void ReadSettings(const Database& database, Dialect& dialect) {
  if (dialect.settingsRead) return;
  const std::optional<std::vector<std::string>> row =
      ReadTextRow(database, SettingQuery(dialect.dbmsName), 2);
  Dialect read =
      DialectOf(dialect.dbmsName, row ? std::optional<std::string>((*row)[0]) : std::nullopt,
                dialect.dbmsVersion);
  read.driver = dialect.driver;
  read.driverName = dialect.driverName;
  read.ansiCodePage = dialect.ansiCodePage;
  if (read.engine != Engine::kUnknown) {
    SetClientCharset(read, row ? std::optional<std::string>((*row)[1]) : std::nullopt);
  }
  dialect = std::move(read);
}

Dialect LearnDialect(const Database& database) {
  Dialect dialect = ConnectedDialect(database);
  ReadSettings(database, dialect);
  return dialect;
}

}  // namespace seltobat
