#include "sql/dialect.h"

#include <cstdint>

#include "common/text.h"
#include "sql/mysql_charsets.h"
#include "sql/refusal_reasons.h"

namespace seltobat {
namespace {

// The sql_mode names (MySQL 8, MariaDB 10.11, as @@sql_mode spells them)
// that move no boundary of a literal, a quoted name or a comment: they change
// what tokens mean, not where they end.
constexpr std::string_view kModesWithoutEffect[] = {
    "REAL_AS_FLOAT",
    "PIPES_AS_CONCAT",
    "IGNORE_SPACE",
    "IGNORE_BAD_TABLE_OPTIONS",
    "ONLY_FULL_GROUP_BY",
    "NO_UNSIGNED_SUBTRACTION",
    "NO_DIR_IN_CREATE",
    "POSTGRESQL",
    "DB2",
    "MAXDB",
    "NO_KEY_OPTIONS",
    "NO_TABLE_OPTIONS",
    "NO_FIELD_OPTIONS",
    "MYSQL323",
    "MYSQL40",
    "ANSI",
    "NO_AUTO_VALUE_ON_ZERO",
    "STRICT_TRANS_TABLES",
    "STRICT_ALL_TABLES",
    "NO_ZERO_IN_DATE",
    "NO_ZERO_DATE",
    "ALLOW_INVALID_DATES",
    "ERROR_FOR_DIVISION_BY_ZERO",
    "TRADITIONAL",
    "NO_AUTO_CREATE_USER",
    "HIGH_NOT_PRECEDENCE",
    "NO_ENGINE_SUBSTITUTION",
    "PAD_CHAR_TO_FULL_LENGTH",
    "EMPTY_STRING_IS_NULL",
    "SIMULTANEOUS_ASSIGNMENT",
    "TIME_ROUND_FRACTIONAL",
    "TIME_TRUNCATE_FRACTIONAL",
};

// The numbers of a version text such as "10.11.000006" (major.minor.patch;
// a missing patch reads 0); how many of them it has.
int VersionParts(std::string_view version, std::uint64_t (&parts)[3]) {
  int count = 0;
  for (size_t at = 0; count < 3;) {
    const Digits digits = LeadingDigits(version.substr(at), 1'000'000);
    if (digits.count == 0) break;
    parts[count++] = digits.value;
    at += digits.count;
    if (at >= version.size() || version[at] != '.') break;
    ++at;
  }
  return count;
}

// Whether a version text can be read: major.minor at least.
bool Readable(std::string_view version) {
  std::uint64_t parts[3] = {0, 0, 0};
  return VersionParts(version, parts) >= 2;
}

// Whether the version is at least major.minor.patch.
bool AtLeast(std::string_view version, std::uint64_t major, std::uint64_t minor,
             std::uint64_t patch) {
  std::uint64_t parts[3] = {0, 0, 0};
  if (VersionParts(version, parts) < 2) return false;
  if (parts[0] != major) return parts[0] > major;
  if (parts[1] != minor) return parts[1] > minor;
  return parts[2] >= patch;
}

// Sets the readings of a sql_mode list; a name the tool has no reading for
// is noted.
void ApplySqlMode(Dialect& dialect, std::string_view modes) {
  dialect.backslashEscapes = true;
  while (!modes.empty()) {
    const size_t comma = modes.find(',');
    const std::string mode(modes.substr(0, comma));
    modes.remove_prefix(comma == std::string_view::npos ? modes.size() : comma + 1);
    if (mode.empty()) continue;
    if (mode == "NO_BACKSLASH_ESCAPES") {
      dialect.backslashEscapes = false;
    } else if (mode == "ANSI_QUOTES") {
      dialect.ansiQuotes = true;
    } else if (mode == "MSSQL") {
      // MariaDB reads [...] as a quoted name from 10.4.5 on; MySQL never did.
      if (dialect.mariaDb && AtLeast(dialect.dbmsVersion, 10, 4, 5)) {
        dialect.brackets = true;
      } else if (dialect.mariaDb && !Readable(dialect.dbmsVersion)) {
        dialect.unknownSetting = reasons::SqlMode(mode, reasons::SqlModeWhy::kVersionUnread);
      }
    } else if (mode == "ORACLE") {
      dialect.unknownSetting = reasons::SqlMode(mode, reasons::SqlModeWhy::kNotImitated);
    } else {
      bool known = false;
      for (std::string_view without : kModesWithoutEffect) known = known || mode == without;
      if (!known) {
        dialect.unknownSetting = reasons::SqlMode(mode, reasons::SqlModeWhy::kUnknown);
      }
    }
  }
}

// Character sets, by the names MySQL, MariaDB and PostgreSQL give them, whose
// characters of several bytes can end in a byte below 128: the server reads
// "\x95\\" as one character where a reader of bytes sees a backslash.
bool AsciiTrails(std::string_view charset) {
  static const std::string_view kAsciiTrail[] = {"big5", "cp932",          "gbk",   "gb18030",
                                                 "sjis", "shift_jis_2004", "johab", "uhc"};
  const std::string name = LowerAscii(charset);
  for (std::string_view known : kAsciiTrail) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace

std::string SettingQuery(std::string_view dbmsName) {
  switch (EngineOf(dbmsName)) {
    case Engine::kPostgres:
      // Not SELECT: psqlODBC with UseDeclareFetch=1 would run that in a
      // cursor of its own, a statement more to open and one to close it.
      return "VALUES (current_setting('standard_conforming_strings'), "
             "current_setting('client_encoding'))";
    case Engine::kMysql:
      return "SELECT @@SESSION.sql_mode, @@SESSION.character_set_client";
    default:
      return {};
  }
}

Dialect DialectOf(std::string_view dbmsName, const std::optional<std::string>& setting,
                  std::string_view dbmsVersion) {
  Dialect dialect;
  dialect.dbmsName = dbmsName;
  dialect.dbmsVersion = dbmsVersion;
  dialect.settingsRead = true;
  const Engine engine = EngineOf(dbmsName);
  if (engine == Engine::kUnknown) {
    dialect.unknownWhy = reasons::UnknownEngine(dialect.dbmsName);
    return dialect;
  }
  if (engine != Engine::kSqlite && !setting) {
    dialect.unknownWhy = reasons::SettingUnread(
        engine == Engine::kPostgres ? "standard_conforming_strings" : "sql_mode", dialect.dbmsName);
    return dialect;
  }
  if (engine == Engine::kPostgres) {
    const std::string value = LowerAscii(*setting);
    if (value != "on" && value != "off") {
      dialect.unknownWhy = reasons::UnknownStandardStrings(*setting);
      return dialect;
    }
    dialect.standardStrings = value == "on";
  } else if (engine == Engine::kMysql) {
    dialect.mariaDb = IsMariaDb(dbmsName, dbmsVersion);
    ApplySqlMode(dialect, *setting);
  }
  dialect.engine = engine;
  return dialect;
}

void SetClientCharset(Dialect& dialect, const std::optional<std::string>& charset) {
  // SQLite reads its text as UTF-8 and has no client character set.
  if (dialect.engine == Engine::kSqlite) return;
  dialect.clientCharset = charset.value_or("");
  dialect.asciiTrailBytes = !charset || charset->empty() || AsciiTrails(*charset);
  dialect.byteClassesKnown = false;
  dialect.highBlanks = {};
  dialect.highDashEnds = {};
  if (dialect.engine != Engine::kMysql || !charset) return;
  if (const MysqlCharset* set = FindMysqlCharset(*charset)) {
    dialect.byteClassesKnown = true;
    dialect.highBlanks = set->blanks;
    dialect.highDashEnds = set->dashEnds;
    dialect.asciiTrailBytes = dialect.asciiTrailBytes || set->asciiTrails;
  }
}

std::vector<Dialect> SettingVariants(const Dialect& dialect) {
  if (dialect.settingsRead) return {dialect};
  std::vector<Dialect> variants;
  if (dialect.engine == Engine::kPostgres) {
    for (bool standard : {true, false}) {
      Dialect variant = dialect;
      variant.standardStrings = standard;
      variants.push_back(variant);
    }
  } else if (dialect.engine == Engine::kMysql) {
    const bool brackets = dialect.mariaDb && (AtLeast(dialect.dbmsVersion, 10, 4, 5) ||
                                              !Readable(dialect.dbmsVersion));
    for (bool escapes : {true, false}) {
      for (bool ansi : {false, true}) {
        for (bool bracket : {false, true}) {
          if (bracket && !brackets) continue;
          Dialect variant = dialect;
          variant.backslashEscapes = escapes;
          variant.ansiQuotes = ansi || bracket;  // MSSQL brings ANSI_QUOTES with it
          variant.brackets = bracket;
          variants.push_back(variant);
        }
      }
    }
  } else {
    variants.push_back(dialect);
  }
  return variants;
}

}  // namespace seltobat
