#include "query/dialect.h"

#include "db/server_info.h"

namespace seltobat {
namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

Engine EngineOf(std::string_view dbmsName) {
  const std::string name = Lowered(dbmsName);
  if (name.starts_with("postgresql")) return Engine::kPostgres;
  if (name.starts_with("mariadb") || name.starts_with("mysql")) return Engine::kMysql;
  if (name.starts_with("sqlite")) return Engine::kSqlite;
  return Engine::kUnknown;
}

// Whether a comma separated list of modes, as @@sql_mode gives it, holds one.
bool HasMode(std::string_view modes, std::string_view mode) {
  while (!modes.empty()) {
    const size_t comma = modes.find(',');
    if (modes.substr(0, comma) == mode) return true;
    if (comma == std::string_view::npos) break;
    modes.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::string SettingQuery(std::string_view dbmsName) {
  switch (EngineOf(dbmsName)) {
    case Engine::kPostgres:
      return "SHOW standard_conforming_strings";
    case Engine::kMysql:
      return "SELECT @@SESSION.sql_mode";
    default:
      return {};
  }
}

Dialect DialectOf(std::string_view dbmsName, const std::optional<std::string>& setting) {
  Dialect dialect;
  dialect.dbmsName = dbmsName;
  const Engine engine = EngineOf(dbmsName);
  if (engine == Engine::kUnknown) {
    dialect.unknownWhy =
        "seltobat kennt die Schreibweise der Datenbank '" + dialect.dbmsName + "' nicht";
    return dialect;
  }
  if (engine != Engine::kSqlite && !setting) {
    dialect.unknownWhy =
        "seltobat konnte die Einstellung '" +
        std::string(engine == Engine::kPostgres ? "standard_conforming_strings" : "sql_mode") +
        "' der Datenbank '" + dialect.dbmsName + "' nicht lesen";
    return dialect;
  }
  if (engine == Engine::kPostgres) {
    const std::string value = Lowered(*setting);
    if (value != "on" && value != "off") {
      dialect.unknownWhy =
          "standard_conforming_strings hat den unbekannten Wert '" + *setting + "'";
      return dialect;
    }
    dialect.standardStrings = value == "on";
  } else if (engine == Engine::kMysql) {
    dialect.backslashEscapes = !HasMode(*setting, "NO_BACKSLASH_ESCAPES");
    dialect.ansiQuotes = HasMode(*setting, "ANSI_QUOTES");
  }
  dialect.engine = engine;
  return dialect;
}

Dialect LearnDialect(const Database& database) {
  const std::string name = DbmsName(database);
  const std::string query = SettingQuery(name);
  return DialectOf(name, query.empty() ? std::nullopt : ReadScalarText(database, query));
}

}  // namespace seltobat
