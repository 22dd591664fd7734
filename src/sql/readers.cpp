#include "sql/readers.h"

namespace seltobat {
namespace {

SqlReader Sqlite() {
  SqlReader r;
  r.name = "SQLite";
  r.bitPrefixes = "x";
  r.backticks = true;
  r.brackets = true;
  return r;
}

SqlReader Postgres(bool standardStrings) {
  SqlReader r;
  r.name = "PostgreSQL";
  r.backslashEscapes = !standardStrings;
  r.escapePrefixE = true;
  r.digitEscapes = true;
  r.bitPrefixes = "bx";
  r.unicodePrefix = true;
  r.unicodeRefused = !standardStrings;
  r.dollarQuotes = true;
  r.dollarAfterDigits = true;
  r.literalContinuation = true;
  r.crEndsLineComment = true;
  // E'...' reads alike with standard_conforming_strings on and off.
  r.codeLiteralPrefix = "E";
  r.codeLiteralEscapes = true;
  r.nestedComments = true;
  return r;
}

SqlReader Mysql(bool backslashEscapes, bool ansiQuotes, bool brackets) {
  SqlReader r;
  r.name = "MariaDB";
  r.backslashEscapes = backslashEscapes;
  r.codeLiteralEscapes = backslashEscapes;
  r.doubleQuoteString = !ansiQuotes;
  r.bitPrefixes = "bx";
  r.bitsKeepEscapes = true;
  r.backticks = true;
  r.brackets = brackets;
  r.bracketsDoubled = true;
  r.dashNeedsBlank = true;
  r.hashComments = true;
  r.executableComments = true;
  return r;
}

SqlReader SqlServer() {
  SqlReader r;
  r.name = "SQL Server";
  r.brackets = true;
  r.bracketsDoubled = true;
  r.nestedComments = true;
  return r;
}

SqlReader Oracle() {
  SqlReader r;
  r.name = "Oracle";
  r.qQuotes = true;
  return r;
}

// sqliteodbc 0.9998 (fixupsql in sqlite3odbc.c): a ' or " anywhere, in a
// word too, opens a literal to the same quote, doubled for itself; no words,
// no comments, no [...] or backticks, no $. Rewrites {...} escapes, counts ?,
// refuses a ; with more after it.
SqlReader SqliteOdbc() {
  SqlReader r;
  r.name = "sqliteodbc";
  r.doubleQuoteString = true;
  r.lineComments = false;
  r.blockComments = false;
  r.actsOn = "{}?;";
  return r;
}

// psqlODBC 13.02, the pass that rewrites (inner_process_tokens in convert.c):
// a word starts on a letter, a digit or a byte above 127 and goes on over
// those, _ and $; a $ outside a word (after _, say) opens $tag$ with a tag of
// letters, digits and bytes above 127 (findTag), to the same tag; '...' with
// escapes as standard_conforming_strings says, or where the byte before the
// quote is an upper case E, up to the next quote (a doubled quote opens a new
// literal, without the E); "..." names; -- to a line feed; nested /* */, whose
// opening * may close it (/*/). Rewrites {...} and @@identity, binds ?, acts
// on ;, and where LFConversion is on (the default on Windows) drops a CR
// before a line feed.
SqlReader PsqlOdbc(bool standardStrings) {
  SqlReader r;
  r.name = "psqlODBC";
  r.backslashEscapes = !standardStrings;
  r.escapeAfterUpperE = true;
  r.doubledQuoteDropsPrefix = true;
  r.dollarQuotes = true;
  r.dollarTagsAlnum = true;
  r.wordStartsAlnum = true;
  r.nestedComments = true;
  r.openingStarCloses = true;
  r.actsOn = "{}?;@";
  r.dropsCrBeforeLf = true;
  return r;
}

// psqlODBC 13.02, the pass that counts markers and splits statements
// (SC_scanQueryAndCountParams in statement.c): the same reading, except that
// /* takes its * along (/*/ opens a comment, as the server reads it).
SqlReader PsqlOdbcCount(bool standardStrings) {
  SqlReader r = PsqlOdbc(standardStrings);
  r.openingStarCloses = false;
  r.actsOn = "?;";
  r.dropsCrBeforeLf = false;
  return r;
}

// MariaDB Connector/ODBC 3.1.15 (ParseQuery, SkipQuotedString and
// StripLeadingComments in ma_parse.c): '...', "..." and `...` anywhere, with
// escapes unless the server says NO_BACKSLASH_ESCAPES ("..." neither under
// ANSI_QUOTES); a quote that never closes is one byte of code; a word ends at
// every quote, blank, -, #, / and ;, so --, # and /* */ are comments wherever
// they stand, -- with no blank after it, /*! too, none nested. Acts on ? and
// ;; a text of several statements goes with its comments blanked.
SqlReader MariaDbOdbc(bool backslashEscapes, bool ansiQuotes) {
  SqlReader r;
  r.name = "MariaDB Connector/ODBC";
  r.backslashEscapes = backslashEscapes;
  r.doubleQuoteString = !ansiQuotes;
  r.backticks = true;
  r.unterminatedQuoteIsCode = true;
  r.hashComments = true;
  r.actsOn = "?;";
  r.blanksCommentsOfSeveral = true;
  return r;
}

}  // namespace

SqlReader EngineReader(const Dialect& dialect) {
  switch (dialect.engine) {
    case Engine::kPostgres:
      return Postgres(dialect.standardStrings);
    case Engine::kMysql: {
      SqlReader reader = Mysql(dialect.backslashEscapes, dialect.ansiQuotes, dialect.brackets);
      reader.highBlanks = dialect.highBlanks;
      reader.highDashEnds = dialect.highDashEnds;
      return reader;
    }
    default:
      return Sqlite();
  }
}

std::vector<SqlReader> DriverReaders(const Dialect& dialect) {
  // A driver reads the settings of the session as the server does.
  const bool standard = dialect.engine != Engine::kPostgres || dialect.standardStrings;
  const bool escapes = dialect.engine == Engine::kMysql ? dialect.backslashEscapes : !standard;
  const bool ansi = dialect.engine == Engine::kMysql && dialect.ansiQuotes;
  switch (dialect.driver) {
    case Driver::kSqliteOdbc:
      return {SqliteOdbc()};
    case Driver::kPsqlOdbc:
      return {PsqlOdbc(standard), PsqlOdbcCount(standard)};
    case Driver::kMariaDbOdbc:
      return {MariaDbOdbc(escapes, ansi)};
    default:
      return {SqliteOdbc(), PsqlOdbc(standard), PsqlOdbcCount(standard),
              MariaDbOdbc(escapes, ansi)};
  }
}

const std::vector<SqlReader>& CautiousReaders() {
  static const std::vector<SqlReader> readers = [] {
    std::vector<SqlReader> all = {Sqlite(), Postgres(true), Postgres(false), SqlServer(), Oracle()};
    for (bool escapes : {true, false}) {
      for (bool ansi : {false, true}) {
        for (bool brackets : {false, true}) all.push_back(Mysql(escapes, ansi, brackets));
      }
    }
    return all;
  }();
  return readers;
}

}  // namespace seltobat
