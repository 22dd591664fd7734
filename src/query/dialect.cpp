/*
 * Works out how the connected database reads strings, quoted names and multibyte text.
 * LearnDialect leads the way: the driver's name selects a settings query, DialectOf turns name and
 * answer into a Dialect, and SetClientCharset adds the character set. The queries depend on the
 * engine, so the name has to come first. When the reading cannot be settled, the engine stays
 * kUnknown and unknownWhy holds the reason.
 */
#include "query/dialect.h"

#include "common/text.h"
#include "db/server_info.h"

namespace seltobat {
namespace {

Engine EngineOf(std::string_view dbmsName) {
  const std::string name = LowerAscii(dbmsName);
  // Compares beginnings in lower case, so a name with something after the engine's own, such as
  // "PostgreSQL Unicode", still matches.
  if (name.starts_with("postgresql")) return Engine::kPostgres;
  if (name.starts_with("mariadb") || name.starts_with("mysql")) return Engine::kMysql;
  if (name.starts_with("sqlite")) return Engine::kSqlite;
  return Engine::kUnknown;
}

// Whether a comma separated list of modes, as @@sql_mode gives it, holds one.
bool HasMode(std::string_view modes, std::string_view mode) {
  // Compares whole entries, case-sensitively: in "ANSI_QUOTES,STRICT_TRANS_TABLES" the mode "ANSI"
  // is not found, though the text begins with it. The last entry has no comma; substr then takes
  // all that is left.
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
  // SQLite has no setting to ask for, so a missing value is a failure only for the other engines.
  if (engine != Engine::kSqlite && !setting) {
    dialect.unknownWhy =
        "seltobat konnte die Einstellung '" +
        std::string(engine == Engine::kPostgres ? "standard_conforming_strings" : "sql_mode") +
        "' der Datenbank '" + dialect.dbmsName + "' nicht lesen";
    return dialect;
  }
  if (engine == Engine::kPostgres) {
    const std::string value = LowerAscii(*setting);
    if (value != "on" && value != "off") {
      dialect.unknownWhy =
          "standard_conforming_strings hat den unbekannten Wert '" + *setting + "'";
      return dialect;
    }
    dialect.standardStrings = value == "on";
  } else if (engine == Engine::kMysql) {
    // The mode switches escapes off, hence the negation: without it in the list, a backslash
    // escapes.
    dialect.backslashEscapes = !HasMode(*setting, "NO_BACKSLASH_ESCAPES");
    dialect.ansiQuotes = HasMode(*setting, "ANSI_QUOTES");
  }
  // Set last, so that each early return above leaves kUnknown beside its reason.
  dialect.engine = engine;
  return dialect;
}

std::string CharsetQuery(std::string_view dbmsName) {
  switch (EngineOf(dbmsName)) {
    case Engine::kPostgres:
      return "SHOW client_encoding";
    case Engine::kMysql:
      return "SELECT @@SESSION.character_set_client";
    default:
      return {};
  }
}

void SetClientCharset(Dialect& dialect, const std::optional<std::string>& charset) {
  // Character sets whose second byte of a character can be 0x5C: the server
  // reads "\x81\\" as one character where a reader of bytes sees a backslash.
  static const std::string_view kBackslashTrail[] = {"big5", "cp932",          "gbk",   "gb18030",
                                                     "sjis", "shift_jis_2004", "johab", "uhc"};
  dialect.clientCharset = charset.value_or("");
  if (!charset) {
    // Unread counts as the risky case: bytes above 127 are then not taken one by one.
    dialect.backslashTrailBytes = true;
    return;
  }
  const std::string name = LowerAscii(*charset);
  dialect.backslashTrailBytes = false;
  for (std::string_view known : kBackslashTrail) {
    if (name == known) dialect.backslashTrailBytes = true;
  }
}

Dialect LearnDialect(const Database& database) {
  const std::string name = DbmsName(database);
  const std::string query = SettingQuery(name);
  // An empty query is not sent; DialectOf then gets no value, which it accepts for SQLite and
  // never looks at for an unknown engine.
  Dialect dialect = DialectOf(name, query.empty() ? std::nullopt : ReadScalarText(database, query));
  const std::string charsetQuery = CharsetQuery(name);
  if (dialect.engine != Engine::kUnknown && !charsetQuery.empty()) {
    SetClientCharset(dialect, ReadScalarText(database, charsetQuery));
  }
  return dialect;
}

}  // namespace seltobat
