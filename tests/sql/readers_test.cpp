// The rules around the key value that depend on who reads the text: which
// lines end in a line comment, which session modes the tool knows, which
// statements before the key value's may change the reading, and when the
// server must be asked for its settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.h"
#include "sql/earlier_statements.h"
#include "sql/engine.h"
#include "sql/readers.h"
#include "sql/sql_lexer.h"
#include "sql/statement_to_send.h"

namespace seltobat {
namespace {

// " L1 L2 ... Ln " and the blank after each line, as the query definition
// file gives them.
struct Lines {
  std::string statement;
  std::vector<size_t> ends;
};

Lines Join(const std::vector<std::string>& lines) {
  Lines joined;
  for (const std::string& line : lines) {
    joined.statement += " " + line;
    joined.ends.push_back(joined.statement.size());
  }
  joined.statement += " ";
  return joined;
}

// Each engine through the driver it is reached with here.
Dialect EngineNamed(const std::string& name) {
  Dialect dialect = DialectOf("Firebird", std::nullopt);
  if (name == "sqlite") {
    dialect = DialectOf("SQLite", std::nullopt);
    dialect.driver = Driver::kSqliteOdbc;
  } else if (name == "pg") {
    dialect = DialectOf("PostgreSQL", "on");
    dialect.driver = Driver::kPsqlOdbc;
  } else if (name == "maria") {
    dialect = DialectOf("MariaDB", "STRICT_TRANS_TABLES", "10.11.000006");
    dialect.driver = Driver::kMariaDbOdbc;
  }
  return dialect;
}

struct LineCase {
  const char* label;
  const char* engine;  // sqlite, pg, maria, unknown
  std::vector<std::string> lines;
  std::string sent;  // "" where the statement is refused
};

class LineComments : public testing::TestWithParam<LineCase> {};

TEST_P(LineComments, EndAtTheirLine) {
  const LineCase& c = GetParam();
  const Lines joined = Join(c.lines);
  const KeyedStatement sent =
      StatementToSend(joined.statement, joined.ends, "", EngineNamed(c.engine));
  if (c.sent.empty()) {
    EXPECT_NE(sent.refusal, "");
  } else {
    EXPECT_EQ(sent.refusal, "");
    EXPECT_EQ(sent.sql, c.sent);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, LineComments,
    testing::Values(
        LineCase{"dashes", "sqlite", {"SELECT a -- x", "FROM t"}, " SELECT a -- x\nFROM t "},
        LineCase{"dashesPg", "pg", {"SELECT a -- x", "FROM t"}, " SELECT a -- x\nFROM t "},
        LineCase{"dashesMaria", "maria", {"SELECT a -- x", "FROM t"}, " SELECT a -- x\nFROM t "},
        LineCase{"lastLine", "pg", {"SELECT a", "FROM t -- x"}, " SELECT a FROM t -- x\n"},
        LineCase{"severalLines",
                 "sqlite",
                 {"SELECT a -- x", "-- y", "FROM t"},
                 " SELECT a -- x\n-- y\nFROM t "},
        // MySQL reads -- as a comment only before a blank or a control character.
        LineCase{"dashesGluedMaria", "maria", {"SELECT 1 --1", "FROM t"}, " SELECT 1 --1 FROM t "},
        LineCase{"dashesGluedPg", "pg", {"SELECT 1 --1", "FROM t"}, " SELECT 1 --1\nFROM t "},
        LineCase{"hashMaria", "maria", {"SELECT a # x", "FROM t"}, " SELECT a # x\nFROM t "},
        LineCase{"hashPg", "pg", {"SELECT a # x", "FROM t"}, " SELECT a # x FROM t "},
        LineCase{"inLiteral", "maria", {"SELECT '-- x", "' FROM t"}, " SELECT '-- x ' FROM t "},
        LineCase{"afterBlockComment",
                 "pg",
                 {"SELECT /* /* */ -- */ a", "FROM t"},
                 " SELECT /* /* */ -- */ a FROM t "},
        LineCase{"unnestedMaria",
                 "maria",
                 {"SELECT /* /* */ -- */ a", "FROM t"},
                 " SELECT /* /* */ -- */ a\nFROM t "},
        // PostgreSQL goes on with a literal after a line break: the literal
        // on the line after the comment continues the one before it.
        LineCase{"continuedLiteralPg",
                 "pg",
                 {"SELECT 'a'", "-- x", "'b' FROM t"},
                 " SELECT 'a' -- x\n'b' FROM t "},
        // A comment in the white space that would continue a literal across
        // a line break (here a CR later on) ends at its line too.
        LineCase{"commentInContinuationPg",
                 "pg",
                 {"SELECT 'a' -- x", "AND b LIKE 'c'\r'd'"},
                 " SELECT 'a' -- x\nAND b LIKE 'c'\r'd' "},
        // Where the engine is unknown, every reading must agree.
        LineCase{"unknownAgree", "unknown", {"SELECT a -- x", "FROM t"}, " SELECT a -- x\nFROM t "},
        LineCase{"unknownHash", "unknown", {"SELECT a # x", "FROM t"}, ""},
        LineCase{"unknownQuoteInBracket", "unknown", {"SELECT [it's] -- x", "FROM t"}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LineComments, RefusalNamesTheLine) {
  const Lines joined = Join({"SELECT a", "FROM t # x", "WHERE k = 1"});
  const KeyedStatement sent =
      StatementToSend(joined.statement, joined.ends, "1", EngineNamed("unknown"));
  EXPECT_NE(sent.refusal.find("Zeile SQL002"), std::string::npos) << sent.refusal;
}

struct ModeCase {
  const char* label;
  std::string modes;
  std::string version;
  bool brackets;
  std::string refused;  // the mode a text key value is refused for; empty: none
};

class SqlModes : public testing::TestWithParam<ModeCase> {};

TEST_P(SqlModes, EachModeHasItsReading) {
  const ModeCase& c = GetParam();
  const Dialect dialect = DialectOf("MariaDB", c.modes, c.version);
  EXPECT_EQ(dialect.brackets, c.brackets);
  if (c.refused.empty()) {
    EXPECT_EQ(dialect.unknownSetting, "");
  } else {
    EXPECT_NE(dialect.unknownSetting.find("SQL-Modus '" + c.refused + "'"), std::string::npos)
        << dialect.unknownSetting;
  }
}

const std::string kMssql =
    "PIPES_AS_CONCAT,ANSI_QUOTES,IGNORE_SPACE,MSSQL,NO_KEY_OPTIONS,NO_TABLE_OPTIONS,"
    "NO_FIELD_OPTIONS";

INSTANTIATE_TEST_SUITE_P(
    Readers, SqlModes,
    testing::Values(ModeCase{"default",
                             "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,"
                             "NO_ENGINE_SUBSTITUTION",
                             "10.11.000006", false, ""},
                    ModeCase{"mssql", kMssql, "10.11.000006", true, ""},
                    ModeCase{"mssqlBeforeBrackets", kMssql, "10.04.000004", false, ""},
                    ModeCase{"mssqlVersionUnread", kMssql, "", false, "MSSQL"},
                    ModeCase{"oracle", "PIPES_AS_CONCAT,ANSI_QUOTES,ORACLE", "10.11.000006", false,
                             "ORACLE"},
                    ModeCase{"newMode", "STRICT_TRANS_TABLES,SOME_FUTURE_MODE", "10.11.000006",
                             false, "SOME_FUTURE_MODE"}),
    [](const auto& info) { return std::string(info.param.label); });

struct EarlierCase {
  const char* sql;
  bool onlyRead;
};

TEST(EarlierStatements, OnlyPlainQueriesBeforeTheKeyValue) {
  const EarlierCase cases[] = {
      {"SELECT a FROM t WHERE k = '$parm01'", true},
      {"SELECT 1; SELECT a FROM t WHERE k = '$parm01'", true},
      {"WITH x AS (SELECT 1) SELECT 2; SELECT '$parm01'", true},
      {"select a from t where k in (1, 2); SELECT '$parm01'", true},
      {"SET @x = 1; SELECT '$parm01'", false},
      {"set sql_mode = ''; SELECT '$parm01'", false},
      {"RESET ALL; SELECT '$parm01'", false},
      {"SELECT set_config('standard_conforming_strings', 'off', false); SELECT '$parm01'", false},
      {"SELECT \"set_config\"('x', 'y', false); SELECT '$parm01'", false},
      {"SELECT 'SET x; ' AS a; SELECT '$parm01'", true},
      {"SELECT 1 /* ; SET x */; SELECT '$parm01'", true},
      {"; ; SELECT '$parm01'", true},
      {"SELECT a FROM t WHERE k = '$parm01'; SET @x = 1", true},
  };
  const SqlReader reader = EngineReader(EngineNamed("pg"));
  for (const EarlierCase& c : cases) {
    const std::string sql = c.sql;
    EXPECT_EQ(EarlierStatementsOnlyRead(reader, sql, sql.find("$parm01")), c.onlyRead) << sql;
  }
}

// seltobat-check says when a driver describes only the first of several.
TEST(EarlierStatements, SeveralStatementsAsTheEngineReadsThem) {
  const struct {
    const char* sql;
    bool several;
  } cases[] = {
      {" SELECT a FROM t ", false},
      {" SELECT a FROM t; ", false},
      {" SELECT a FROM t; -- done\n /* end */ ", false},
      {" SELECT 'a;b', \"c;d\" FROM t /* ; SELECT */ ", false},
      {" SET x = 1; SELECT a FROM t ", true},
      {" SELECT 1;SELECT 2", true},
  };
  const SqlReader reader = EngineReader(EngineNamed("pg"));
  for (const auto& c : cases) EXPECT_EQ(SeveralStatements(reader, c.sql), c.several) << c.sql;
}

// The server is asked only where its settings change what is sent.
TEST(Settings, AskedOnlyWhereTheyMatter) {
  struct Case {
    const char* engine;
    std::vector<std::string> lines;
    const char* key;
    bool matter;
  } cases[] = {
      {"sqlite", {"SELECT a FROM t WHERE k = '$parm01'"}, "O'Brien", false},
      {"pg", {"SELECT a FROM t WHERE k = '$parm01'"}, "O'Brien", true},
      {"maria", {"SELECT a FROM t WHERE k = '$parm01'"}, "abc", true},
      {"pg", {"SELECT a FROM t WHERE k = $parm01"}, "124", false},
      {"maria", {"SELECT a FROM t WHERE k = $parm01"}, "", false},
      {"maria", {"SELECT a FROM t -- alle", "WHERE k = $parm01"}, "124", false},
      {"pg", {"SELECT a FROM t"}, "abc", false},
      // Whether the comment ends the line depends on standard_conforming_strings.
      {"pg", {"SELECT a FROM t WHERE b = '\\' -- '", "AND k = $parm01"}, "124", true},
      // Whether a backslash escapes decides whether the number may go in.
      {"pg", {"SELECT a FROM t WHERE b = 'C:\\$parm01'"}, "1", true},
  };
  for (const Case& c : cases) {
    const Lines joined = Join(c.lines);
    Dialect dialect = EngineNamed(c.engine);
    dialect.settingsRead = dialect.engine == Engine::kSqlite;
    EXPECT_EQ(SettingsMatter(joined.statement, joined.ends, c.key, dialect), c.matter)
        << c.engine << ": " << joined.statement << " with " << c.key;
  }
}

// What lets SettingsMatter skip its passes: the settings are read only at
// \ " [ and &, so a text without them is sent alike under every setting.
// Checked on statements made of every other ASCII byte and of the pieces
// that the readers tell apart, with the keys that reach this question.
TEST(Settings, TextsWithoutTheirBytesAreSentAlikeUnderEverySetting) {
  std::vector<std::string> pieces = {"--", "-- ", "/*", "*/", "/*!50000 ", "''", "$$", "$a$",
                                     "{fn ", "{oj ", "{d ", "E'", "N'", "X'", "B'", "U'",
                                     "||", "$parm01", "'$parm01'", "`$parm01`", "$parm01$"};
  for (int c = 0x20; c < 0x7f; ++c) {
    if (std::string_view("\\\"[&").find(static_cast<char>(c)) == std::string_view::npos) {
      pieces.emplace_back(1, static_cast<char>(c));
    }
  }
  for (const char* c : {"\t", "\r", "\n"}) pieces.emplace_back(c);
  std::mt19937 random(20261218);
  for (const char* engine : {"pg", "maria"}) {
    Dialect unread = EngineNamed(engine);
    unread.settingsRead = false;
    const std::vector<Dialect> variants = SettingVariants(unread);
    ASSERT_GT(variants.size(), 1u) << engine;
    for (int n = 0; n < 1500; ++n) {
      std::vector<std::string> lines(1 + random() % 3);
      for (std::string& line : lines) {
        for (unsigned k = random() % 12; k > 0; --k) line += pieces[random() % pieces.size()];
      }
      const Lines joined = Join(lines);
      for (const char* key : {"", "124", "-1.5"}) {
        const KeyedStatement first =
            StatementToSend(joined.statement, joined.ends, key, variants.front());
        for (size_t i = 1; i < variants.size(); ++i) {
          const KeyedStatement other =
              StatementToSend(joined.statement, joined.ends, key, variants[i]);
          ASSERT_EQ(other.sql, first.sql) << engine << " " << i << ": " << joined.statement;
          ASSERT_EQ(other.params, first.params) << engine << " " << i << ": " << joined.statement;
          ASSERT_EQ(other.refusal, first.refusal) << engine << " " << i << ": " << joined.statement;
        }
      }
    }
  }
}

// A reader is a row of plain fields: a made-up engine with [...] names, #
// comments, backslash escapes and nested comments needs no code of its own.
// Each token other than single bytes of code, as kind and text.
std::vector<std::string> Tokens(const SqlReader& reader, std::string_view text) {
  static const char* const kKinds[] = {"code", "literal", "name", "line", "block", "exec"};
  std::vector<std::string> tokens;
  LexState state;
  for (size_t pos = 0; pos < text.size();) {
    const SqlToken token = NextToken(reader, text, pos, state);
    if (token.kind != TokenKind::kCode) {
      tokens.push_back(std::string(kKinds[static_cast<int>(token.kind)]) + ":" +
                       std::string(text.substr(token.begin, token.end - token.begin)) +
                       (token.open ? "..." : ""));
    }
    pos = token.end;
  }
  return tokens;
}

TEST(ReaderRow, AMadeUpRowReadsByItsFields) {
  SqlReader madeUp;
  madeUp.name = "made-up";
  madeUp.backslashEscapes = true;
  madeUp.brackets = true;
  madeUp.hashComments = true;
  madeUp.nestedComments = true;
  const struct {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"SELECT [a'b] FROM t", {"name:[a'b]"}},
      {"x = 'it\\'s' # it's\n", {"literal:'it\\'s'", "line:# it's"}},
      {"/* a /* b */ c */ 'd", {"block:/* a /* b */ c */", "literal:'d..."}},
      {"\"q\" -- r", {"name:\"q\"", "line:-- r..."}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(madeUp, c.text), c.tokens) << c.text;
  // The same text under SQLite's row: no # comments, no escapes, no nesting.
  EXPECT_EQ(Tokens(CautiousReaders().front(), "x = 'it\\'s' # it's\n"),
            (std::vector<std::string>{"literal:'it\\'", "literal:' # it'"}));
}

// Each driver's own pass over the text, token start rules included, as read
// from its source (psqlODBC 13.02, MariaDB Connector/ODBC 3.1.15, sqliteodbc
// 0.9998), beside the engine's reading of the same text.
struct PassCase {
  const char* label;
  const char* engine;  // sqlite, pg, maria: the engine and its driver
  size_t pass;         // which of the driver's passes (psqlODBC: 0 rewrites, 1 counts)
  std::string text;
  std::vector<std::string> driver;  // the pass's tokens
  std::vector<std::string> server;  // the engine's
};

class DriverPasses : public testing::TestWithParam<PassCase> {};

TEST_P(DriverPasses, ReadAsTheDriverDoes) {
  const PassCase& c = GetParam();
  const Dialect dialect = EngineNamed(c.engine);
  const std::vector<SqlReader> passes = DriverReaders(dialect);
  ASSERT_LT(c.pass, passes.size());
  EXPECT_EQ(Tokens(passes[c.pass], c.text), c.driver) << c.text;
  EXPECT_EQ(Tokens(EngineReader(dialect), c.text), c.server) << c.text;
}

using Toks = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Readers, DriverPasses,
    testing::Values(
        // psqlODBC: a word starts on a letter, a digit or a byte above 127
        // only; a $ after _ opens a dollar quote, PostgreSQL reads one name.
        PassCase{"underscoreDollarPg", "pg", 0, "SELECT a AS _$$ WHERE b = 'x'",
                 Toks{"literal:$$ WHERE b = 'x'..."}, Toks{"literal:'x'"}},
        PassCase{"underscoreDollarCountPg", "pg", 1, "SELECT a AS _$$ WHERE b = 'x'",
                 Toks{"literal:$$ WHERE b = 'x'..."}, Toks{"literal:'x'"}},
        PassCase{"underscoresTagPg", "pg", 0, "SELECT __$t$ x $t$ AS y", Toks{"literal:$t$ x $t$"},
                 Toks{"literal:$t$ AS y..."}},
        PassCase{"letterDollarPg", "pg", 0, "SELECT a AS a$$ WHERE b = 'x'", Toks{"literal:'x'"},
                 Toks{"literal:'x'"}},
        PassCase{"underscoreThenLetterPg", "pg", 0, "SELECT _a$$, 'x'", Toks{"literal:'x'"},
                 Toks{"literal:'x'"}},
        PassCase{"highByteDollarPg", "pg", 0, "SELECT \xc3\xa9$$, 'x'", Toks{"literal:'x'"},
                 Toks{"literal:'x'"}},
        // A number takes the $ into its word for psqlODBC, not for PostgreSQL.
        PassCase{"digitDollarPg", "pg", 0, "SELECT 1$$ x $$", Toks{"literal:$$..."},
                 Toks{"literal:$$ x $$"}},
        // Tags of letters and digits, a digit first too.
        PassCase{"digitTagPg", "pg", 0, "SELECT $1$ x $1$", Toks{"literal:$1$ x $1$"}, Toks{}},
        PassCase{"tagEndsAtOtherBytePg", "pg", 0, "SELECT $a_b$ 'x'", Toks{"literal:'x'"},
                 Toks{"literal:$a_b$ 'x'..."}},
        // The rewriting pass lets the * of /* close it; the counting pass
        // and the server do not.
        PassCase{"slashStarSlashPg", "pg", 0, "SELECT /*/ 'a' */ 1",
                 Toks{"block:/*/", "literal:'a'"}, Toks{"block:/*/ 'a' */"}},
        PassCase{"slashStarSlashCountPg", "pg", 1, "SELECT /*/ 'a' */ 1", Toks{"block:/*/ 'a' */"},
                 Toks{"block:/*/ 'a' */"}},
        PassCase{"nestedSlashStarSlashPg", "pg", 0, "SELECT /* /*/ */ */ 1",
                 Toks{"block:/* /*/ */ */"}, Toks{"block:/* /*/ */ */"}},
        // -- ends at a line feed only.
        PassCase{"lineCommentCrPg", "pg", 0, "-- x\r'a'\n", Toks{"line:-- x\r'a'"},
                 Toks{"line:-- x", "literal:'a'"}},
        // Connector/ODBC: -- needs no blank, and # and quotes end a word.
        PassCase{"dashesGluedMaria", "maria", 0, "SELECT 1--1\n", Toks{"line:--1"}, Toks{}},
        PassCase{"hashInWordMaria", "maria", 0, "SELECT a#b\n", Toks{"line:#b"}, Toks{"line:#b"}},
        PassCase{"quoteInWordMaria", "maria", 0, "SELECT ab'c'", Toks{"literal:'c'"},
                 Toks{"literal:'c'"}},
        PassCase{"unclosedQuoteMaria", "maria", 0, "SELECT 'a", Toks{}, Toks{"literal:'a..."}},
        PassCase{"executableCommentMaria", "maria", 0, "SELECT /*! 1 */", Toks{"block:/*! 1 */"},
                 Toks{"exec:/*!", "exec:*/"}},
        // sqliteodbc: quotes anywhere, nothing else.
        PassCase{"quoteInCommentSqlite", "sqlite", 0, "SELECT 1 -- it's\n'a'",
                 Toks{"literal:'s\n'", "literal:'..."}, Toks{"line:-- it's", "literal:'a'"}},
        PassCase{"quoteInBracketsSqlite", "sqlite", 0, "SELECT [a'b], 'c'",
                 Toks{"literal:'b], '", "literal:'..."}, Toks{"name:[a'b]", "literal:'c'"}},
        PassCase{"blobPrefixSqlite", "sqlite", 0, "SELECT x'41'", Toks{"literal:'41'"},
                 Toks{"literal:'41'"}},
        PassCase{"dollarSqlite", "sqlite", 0, "SELECT $$ 'a' $$", Toks{"literal:'a'"},
                 Toks{"literal:'a'"}}),
    [](const auto& info) { return std::string(info.param.label); });

// What each driver acts on where it reads code, as its row says.
TEST(DriverPasses, WhatEachDriverActsOn) {
  EXPECT_EQ(DriverReaders(EngineNamed("sqlite")).at(0).actsOn, "{}?;");
  // psqlODBC also rewrites @@identity and, with LFConversion, drops a CR.
  EXPECT_EQ(DriverReaders(EngineNamed("pg")).at(0).actsOn, "{}?;@");
  EXPECT_TRUE(DriverReaders(EngineNamed("pg")).at(0).dropsCrBeforeLf);
  EXPECT_EQ(DriverReaders(EngineNamed("pg")).at(1).actsOn, "?;");
  EXPECT_EQ(DriverReaders(EngineNamed("maria")).at(0).actsOn, "?;");
  // A driver the tool does not know reads as any known pass might.
  EXPECT_EQ(DriverReaders(EngineNamed("unknown")).size(), 4u);
}
}  // namespace
}  // namespace seltobat
