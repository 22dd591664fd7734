#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sql/dialect.h"
#include "sql/engine.h"
#include "sql/placeholder.h"
#include "sql/statement_to_send.h"

namespace seltobat {
namespace {

struct KeyCase {
  const char* label;
  std::string statement;
  std::string key;
  std::string sql;                  // expected
  std::vector<std::string> params;  // expected
};

// These run with an engine the tool has no rules for.
class InsertKeyValueTest : public testing::TestWithParam<KeyCase> {};

TEST_P(InsertKeyValueTest, Inserts) {
  const KeyCase& c = GetParam();
  KeyedStatement result = InsertKeyValue(c.statement, c.key);
  EXPECT_EQ(result.sql, c.sql);
  EXPECT_EQ(result.params, c.params);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholder, InsertKeyValueTest,
    testing::Values(
        // Which placeholder counts.
        KeyCase{"inLiteral", " WHERE K = '$parm01' ", "123", " WHERE K = '123' ", {}},
        KeyCase{"number", " WHERE K = $parm01 ", "123", " WHERE K = 123 ", {}},
        KeyCase{"otherFirst",
                " A = $parm02 AND B = $parm01 ",
                "1",
                " A = $parm02 AND B = $parm01 ",
                {}},
        KeyCase{"twice", " $parm01 $parm01 ", "7", " 7 $parm01 ", {}},
        KeyCase{"upperCase", " $PARM01 ", "7", " $PARM01 ", {}},
        KeyCase{"shortened", " $parm0 x $parm01", "7", " $parm0 x $parm01", {}},
        KeyCase{"closesStatement", " K = $parm01", "7", " K = 7", {}},
        KeyCase{"none", " SELECT 1 ", "7", " SELECT 1 ", {}},
        KeyCase{"keyHoldsPlaceholder", " K = '$parm01' ", "$parm01", " K = '$parm01' ", {}},
        // Empty and blank key values.
        KeyCase{"emptyOutside", " K = $parm01 ", "", " K =  ", {}},
        KeyCase{"emptyInLiteral", " K = '$parm01' ", "", " K = '' ", {}},
        KeyCase{"blankInLiteral", " K = '$parm01' ", " ", " K = ' ' ", {}},
        KeyCase{"blankOutside", " K = $parm01 ", " ", " K = ? ", {" "}},
        // Numbers that are pasted.
        KeyCase{"signed", " K = $parm01 ", "-12.5", " K = -12.5 ", {}},
        KeyCase{"plusSign", " K = $parm01 ", "+3", " K = +3 ", {}},
        // Anything else outside a literal is bound.
        KeyCase{"word", " K = $parm01 ", "kdnr", " K = ? ", {"kdnr"}},
        KeyCase{"orTrue", " K = $parm01 ", "1 OR 1=1", " K = ? ", {"1 OR 1=1"}},
        KeyCase{"statementEnd", " K = $parm01 ", "1; DROP TABLE T", " K = ? ", {"1; DROP TABLE T"}},
        // Nothing pasted joins with the statement into a comment mark.
        KeyCase{"minusAfterMinus", " K = -$parm01 AND X", "-1", " K = - -1 AND X", {}},
        KeyCase{"emptyBetweenMinus", " K = 0-$parm01-1 AND X", "", " K = 0- -1 AND X", {}},
        KeyCase{"emptyOpensBlock", " K = 1/$parm01*2", "", " K = 1/ *2", {}},
        KeyCase{"emptyClosesBlock", " /* x *$parm01/ K = 1", "", " /* x * / K = 1", {}},
        KeyCase{
            "emptyBeforeExecutableComment", " /*$parm01! x */ K = 1", "", " /* ! x */ K = 1", {}},
        // After "--" a blank would make a comment to MySQL: no blank there, and an
        // empty key value that would join "--" with "- " or " " is bound.
        KeyCase{"numberAfterDashes", " K = 0--$parm01 AND X", "-1", " K = 0---1 AND X", {}},
        KeyCase{
            "emptyAfterDashesBeforeBlank", " K = 0--$parm01 AND X", "", " K = 0--? AND X", {""}},
        KeyCase{
            "emptyAfterDashesBeforeDash", " K = 0--$parm01- AND X", "", " K = 0--?- AND X", {""}},
        KeyCase{"twoPoints", " K = $parm01 ", "1.2.3", " K = ? ", {"1.2.3"}},
        KeyCase{"signOnly", " K = $parm01 ", "-", " K = ? ", {"-"}},
        // Inside a literal: safe values pasted, others make the literal a parameter.
        KeyCase{"literalSafeText", " K = '$parm01' ", "a b--/*", " K = 'a b--/*' ", {}},
        // What a driver the tool does not know may act on is bound.
        KeyCase{"literalDriverMarks", " K = '$parm01' ", "a;b?{c}", " K = ? ", {"a;b?{c}"}},
        KeyCase{"literalQuote", " K = '$parm01' ", "x' OR '1'='1", " K = ? ", {"x' OR '1'='1"}},
        KeyCase{"literalBackslash", " K = '$parm01' ", "a\\", " K = ? ", {"a\\"}},
        KeyCase{"literalAroundText",
                " N LIKE '%$parm01%' AND X = 'y' ",
                "O'B",
                " N LIKE ? AND X = 'y' ",
                {"%O'B%"}},
        KeyCase{
            "literalEscapedQuotes", " N = 'it''s $parm01 ''x''' ", "'", " N = ? ", {"it's ' 'x'"}},
        KeyCase{
            "afterClosedLiteral", " A = 'x' AND K = $parm01 ", "y'", " A = 'x' AND K = ? ", {"y'"}},
        KeyCase{"escapedQuoteBefore",
                " A = 'it''s' AND K = '$parm01' ",
                "q'",
                " A = 'it''s' AND K = ? ",
                {"q'"}},
        KeyCase{"unterminatedLiteral", " K = '$parm01", "'", " K = ?", {"'"}},
        // Quotes in names and comments do not open literals.
        KeyCase{"quotedName",
                " SELECT \"it's\" FROM T WHERE K = $parm01 ",
                "1 OR 1=1",
                " SELECT \"it's\" FROM T WHERE K = ? ",
                {"1 OR 1=1"}},
        KeyCase{"lineComment",
                " -- it's\nSELECT 1 WHERE K = $parm01",
                "a b",
                " -- it's\nSELECT 1 WHERE K = ?",
                {"a b"}},
        KeyCase{"blockComment",
                " /* it's */ WHERE K = $parm01",
                "a b",
                " /* it's */ WHERE K = ?",
                {"a b"}},
        // What every database reads alike keeps the key value pasted.
        KeyCase{"dollarInLiteral",
                " WHERE P = '$5' AND K = '$parm01' ",
                "abc",
                " WHERE P = '$5' AND K = 'abc' ",
                {}},
        KeyCase{"bracketInLiteral",
                " WHERE P LIKE '[a]%' AND K = '$parm01' ",
                "abc",
                " WHERE P LIKE '[a]%' AND K = 'abc' ",
                {}},
        KeyCase{"commentWithBlank",
                " -- it's\n WHERE K = '$parm01' ",
                "abc",
                " -- it's\n WHERE K = 'abc' ",
                {}},
        // A number reads alike everywhere; the comment-mark guard holds where
        // some database could read the place as code.
        KeyCase{"numberAfterBracket",
                " SELECT [K's] WHERE K = $parm01 ",
                "5",
                " SELECT [K's] WHERE K = 5 ",
                {}},
        KeyCase{"numberInUnsureLiteral",
                " SELECT `x` WHERE K = '0-$parm01' ",
                "-1",
                " SELECT `x` WHERE K = '0- -1' ",
                {}},
        KeyCase{"numberInSureLiteral", " WHERE K = '0-$parm01' ", "-1", " WHERE K = '0--1' ", {}},
        // A word glued to the quote is no prefix.
        KeyCase{"nameEndingInE", " WHERE Name='$parm01' ", "a'b", " WHERE Name=? ", {"a'b"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A key value that is no number, in a statement that databases read
// differently, with an engine the tool has no rules for: refused, not run.
struct TextCase {
  const char* label;
  std::string statement;
  std::string key;
};

class UnknownEngineTest : public testing::TestWithParam<TextCase> {};

TEST_P(UnknownEngineTest, RefusesText) {
  const TextCase& c = GetParam();
  const Dialect dialect = DialectOf("Firebird", std::nullopt);
  const KeyedStatement result = InsertKeyValue(c.statement, c.key, dialect);
  EXPECT_EQ(result.sql, c.statement);
  EXPECT_TRUE(result.params.empty());
  EXPECT_NE(result.refusal.find("'Firebird'"), std::string::npos) << result.refusal;
  // An empty key value and a number still go in.
  EXPECT_EQ(InsertKeyValue(c.statement, "12", dialect).refusal, "");
  EXPECT_EQ(InsertKeyValue(c.statement, "", dialect).refusal, "");
}

INSTANTIATE_TEST_SUITE_P(
    Placeholder, UnknownEngineTest,
    testing::Values(
        TextCase{"lineCommentEndsAtLineFeedOnly", " --x\r'$parm01'", "a\nb"},
        TextCase{"nestedBlockComments", " /* a /* b */ '$parm01' */", "*/ DROP TABLE T; /*"},
        TextCase{"bracketName", " SELECT n AS [K] FROM T WHERE K = '$parm01' ", "abc"},
        TextCase{"backtickName", " SELECT `K` WHERE K = '$parm01' ", "abc"},
        TextCase{"backslashInLiteral", " WHERE N <> 'C:\\' AND K = '$parm01' ", "abc"},
        TextCase{"hashComment", " # note\n WHERE K = '$parm01' ", "abc"},
        TextCase{"dollarQuoted", " WHERE N <> $$x$$ AND K = '$parm01' ", "abc"},
        TextCase{"prefixedLiteralBefore", " WHERE N <> E'x' AND K = '$parm01' ", "abc"},
        TextCase{"dashesWithoutBlank", " --x\n WHERE K = '$parm01' ", "abc"},
        TextCase{"executableComment", " /*! x */ WHERE K = '$parm01' ", "abc"},
        TextCase{"mariadbExecutableComment", " /*M! x */ WHERE K = '$parm01' ", "abc"},
        TextCase{"nestedComment", " /* a /* b */ */ WHERE K = '$parm01' ", "abc"},
        TextCase{"carriageReturnInComment", " -- a\rb\n WHERE K = '$parm01' ", "abc"},
        TextCase{"apostropheInBracketName", " SELECT [K's] WHERE K = '$parm01' ", "abc"},
        TextCase{"backtickAfter", " WHERE K = '$parm01' AND `x` = 1", "abc"},
        TextCase{"nationalLiteral", " WHERE N = N'$parm01' ", "O'Brien"},
        TextCase{"charsetLiteral", " WHERE N = _utf8'x$parm01' ", "abc"},
        TextCase{"unicodeLiteral", " WHERE N = U&'$parm01' ", "abc"},
        TextCase{"escapeLiteral", " WHERE N = e'$parm01' ", "abc"},
        TextCase{"oracleQuote", " WHERE N = q'[$parm01]' ", "O'Brien"},
        TextCase{"oracleNationalQuote", " WHERE N = NQ'{x''$parm01}' ", "a"},
        TextCase{"keywordGlued", " WHERE N LIKE'$parm01%' ", "abc"}),
    [](const auto& info) { return std::string(info.param.label); });

// How each known engine reads the statement decides how the key value goes
// in: escaped inside a literal by that literal's rules, a text literal of the
// engine in code, refused where it cannot be data. "" as sql: refused.
struct EngineCase {
  const char* label;
  const char* engine;  // sqlite, pg, pg_nonstd, maria, maria_nbe, maria_ansi
  std::string statement;
  std::string key;
  std::string sql;
};

// Each engine with the driver it is reached through here.
Dialect EngineDialect(std::string_view engine) {
  const auto through = [](Dialect dialect, std::string_view driver) {
    dialect.driver = DriverOf(driver);
    return dialect;
  };
  if (engine == "sqlite") return through(DialectOf("SQLite", std::nullopt), "libsqlite3odbc.so");
  if (engine == "pg") return through(DialectOf("PostgreSQL", "on"), "psqlodbca.so");
  if (engine == "pg_nonstd") return through(DialectOf("PostgreSQL", "off"), "psqlodbca.so");
  const std::string modes = "STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION";
  Dialect maria = DialectOf("MariaDB", modes, "10.11.000006");
  if (engine == "maria_nbe") maria = DialectOf("MariaDB", modes + ",NO_BACKSLASH_ESCAPES");
  if (engine == "maria_ansi") maria = DialectOf("MariaDB", "ANSI_QUOTES," + modes);
  if (engine == "maria_mssql") maria = DialectOf("MariaDB", modes + ",MSSQL", "10.11.000006");
  return through(maria, "libmaodbc.so");
}

class EngineTest : public testing::TestWithParam<EngineCase> {};

TEST_P(EngineTest, Inserts) {
  const EngineCase& c = GetParam();
  const Dialect dialect = EngineDialect(c.engine);
  ASSERT_NE(dialect.engine, Engine::kUnknown);
  const KeyedStatement result = InsertKeyValue(c.statement, c.key, dialect);
  EXPECT_TRUE(result.params.empty());
  if (c.sql.empty()) {
    EXPECT_NE(result.refusal, "");
    EXPECT_EQ(result.sql, c.statement);
  } else {
    EXPECT_EQ(result.refusal, "");
    EXPECT_EQ(result.sql, c.sql);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placeholder, EngineTest,
    testing::Values(
        // Windows paths: a backslash is itself to SQLite and to PostgreSQL with
        // standard strings; where it escapes, the one before the placeholder
        // would join the key value and is refused.
        EngineCase{"pathSqlite", "sqlite", R"(p = 'C:\x\$parm01.csv')", "a'b",
                   R"(p = 'C:\x\a''b.csv')"},
        EngineCase{"pathPg", "pg", R"(p = 'C:\x\$parm01.csv')", R"(a\b)", R"(p = 'C:\x\a\b.csv')"},
        EngineCase{"pathPgNonstandard", "pg_nonstd", R"(p = 'C:\x\$parm01.csv')", "a", ""},
        EngineCase{"pathMaria", "maria", R"(p = 'C:\x\$parm01.csv')", "a", ""},
        EngineCase{"pathMariaNoBackslashEscapes", "maria_nbe", R"(p = 'C:\x\$parm01.csv')", R"(a\)",
                   R"(p = 'C:\x\a\.csv')"},
        EngineCase{"numberAfterBackslash", "maria", R"(p = 'x\$parm01')", "1", ""},
        EngineCase{"emptyAfterBackslash", "pg_nonstd", R"(p = 'x\$parm01' OR 1=1 --')", "", ""},
        EngineCase{"doubledBackslashes", "maria", R"(p = 'C:\\x\\$parm01.csv')", R"(a\b)",
                   R"(p = 'C:\\x\\a\\b.csv')"},
        EngineCase{"doubledBackslashesNonstandard", "pg_nonstd", R"(p = 'C:\\$parm01')", "a'",
                   R"(p = 'C:\\a''')"},
        // PostgreSQL's escape strings, prefix in either case; escapes that
        // more digits would extend are cut off by the placeholder.
        // psqlODBC knows the escape prefix in upper case only: it reads the
        // key value as code and would take what follows for a comment.
        EngineCase{"escapeStringLower", "pg", R"(n = e'x\'$parm01' ORDER BY 1)", " OR 1=1 --", ""},
        EngineCase{"escapeStringUpper", "pg", "n = E'$parm01'", R"(\')", R"(n = E'\\''')"},
        EngineCase{"escapeOctalCut", "pg", R"(n = E'\1$parm01')", "2", ""},
        EngineCase{"escapeHexCut", "pg", R"(n = E'\x4$parm01')", "", ""},
        EngineCase{"escapeOctalDone", "pg", R"(n = E'\101$parm01')", "7", R"(n = E'\1017')"},
        EngineCase{"escapeUnicodeCut", "pg", R"(n = E'\u00$parm01')", "41", ""},
        EngineCase{"nationalPg", "pg", "n = N'$parm01'", R"(a\')", R"(n = N'a\''')"},
        EngineCase{"unicodeLiteral", "pg", "n = U&'$parm01'", "1", ""},
        EngineCase{"bitLiteral", "pg", "n = B'$parm01'", "x", ""},
        // The driver reads every '...' with escapes then: to it the key value
        // stands in code, where a quote would move where its literals end.
        EngineCase{"bitLiteralBeforeNonstandard", "pg_nonstd", R"(x = X'a\' AND n = '$parm01')",
                   "b'", ""},
        EngineCase{"bitLiteralBeforeNonstandardPlain", "pg_nonstd",
                   R"(x = X'a\' AND n = '$parm01')", "b", R"(x = X'a\' AND n = 'b')"},
        EngineCase{"unicodeBeforeNonstandard", "pg_nonstd", "x = U&'a' AND n = '$parm01'", "b", ""},
        EngineCase{"bitLiteralNumber", "pg", "n = B'1$parm01'", "01", "n = B'101'"},
        // Dollar quotes: the key value goes in as it is unless it ends them.
        EngineCase{"dollarQuote", "pg", "n = $$$parm01$$", R"(it's \)", R"(n = $$it's \$$)"},
        EngineCase{"dollarQuoteEnded", "pg", "n = $$$parm01$$", "$$ OR 1=1 --", ""},
        EngineCase{"dollarTagEnded", "pg", "n = $q$x$parm01q$", "$", ""},
        EngineCase{"dollarTagKept", "pg", "n = $q$$parm01$q$", "$$", "n = $q$$$$q$"},
        EngineCase{"dollarInWord", "pg", "SELECT a$b FROM t WHERE n = '$parm01'", "x",
                   "SELECT a$b FROM t WHERE n = 'x'"},
        // Code: a text literal of the engine, apart from words and quotes.
        EngineCase{"codePg", "pg", "k = $parm01", "1' OR '1'='1", "k = E'1'' OR ''1''=''1'"},
        EngineCase{"codePgBackslash", "pg_nonstd", "k = $parm01", R"(a\)", R"(k = E'a\\')"},
        EngineCase{"codeMaria", "maria", "k = $parm01", R"(\' OR 1=1 -- )",
                   R"(k = '\\'' OR 1=1 -- ')"},
        EngineCase{"codeMariaNoBackslashEscapes", "maria_nbe", "k = $parm01", R"(\')",
                   R"(k = '\''')"},
        EngineCase{"codeSqlite", "sqlite", "k = $parm01", R"(a\')", R"(k = 'a\''')"},
        EngineCase{"codeGlued", "pg", "k = x$parm01'y'", "a", "k = x E'a' 'y'"},
        EngineCase{"codeAfterDashes", "maria", "k = 0--$parm01", "a", "k = 0--'a'"},
        EngineCase{"emptyAfterDashesBeforeBlank", "maria", "k = 0--$parm01 AND x", "",
                   "k = 0--'' AND x"},
        EngineCase{"numberInCode", "maria", "k = $parm01", "0012", "k = 0012"},
        // MySQL reads \' as a quote, so after '\'' the placeholder stands in code.
        EngineCase{"backslashQuoteBeforeCode", "maria", R"(n <> '\'' AND k = $parm01)", "1 OR 1=1",
                   R"(n <> '\'' AND k = '1 OR 1=1')"},
        EngineCase{"backslashQuoteBeforeCodeSqlite", "sqlite", R"(n <> '\'' AND k = $parm01)",
                   "1 OR 1=1", R"(n <> '\'' AND k = 1 OR 1=1)"},
        // MySQL's strings in double quotes, or names with ANSI_QUOTES.
        EngineCase{"doubleQuotedString", "maria", R"(n = "$parm01")", R"(a"\)", R"(n = "a""\\")"},
        EngineCase{"ansiQuotesName", "maria_ansi", R"(n = "$parm01")", "a", ""},
        EngineCase{"ansiQuotesNumber", "maria_ansi", R"(n = "x$parm01")", "1", R"(n = "x1")"},
        // Names and comments of each engine.
        // sqliteodbc knows no [...]: to it the quote inside opens a literal.
        EngineCase{"bracketNameSqlite", "sqlite", "SELECT [it's] WHERE n = '$parm01'", "a'", ""},
        EngineCase{"bracketNameSqlitePlain", "sqlite", "SELECT [it's] WHERE n = '$parm01'", "ab",
                   "SELECT [it's] WHERE n = 'ab'"},
        EngineCase{"backtickName", "maria", "SELECT `it's` WHERE n = '$parm01'", "a'",
                   "SELECT `it's` WHERE n = 'a'''"},
        EngineCase{"inBacktickName", "sqlite", "SELECT `x$parm01`", "a", ""},
        EngineCase{"hashComment", "maria", "SELECT 1 # it's\n WHERE n = '$parm01'", "a'",
                   "SELECT 1 # it's\n WHERE n = 'a'''"},
        EngineCase{"dashesWithoutBlankMaria", "maria", "k > 0--' AND n = '$parm01'", "a'",
                   "k > 0--' AND n = ' 'a''' '"},
        EngineCase{"dashesWithoutBlankPg", "pg", "k > 0--' AND n = '$parm01'", "a'", ""},
        EngineCase{"lineCommentCarriageReturn", "pg", "-- x\r n = '$parm01'", "a'",
                   "-- x\r n = 'a'''"},
        EngineCase{"lineCommentCarriageReturnSqlite", "sqlite", "-- x\r n = '$parm01'", "a", ""},
        EngineCase{"nestedCommentPg", "pg", "/* a /* b */ '$parm01' */", "a", ""},
        EngineCase{"nestedCommentMaria", "maria", "/* a /* b */ n = '$parm01' */", "a'",
                   "/* a /* b */ n = 'a''' */"},
        EngineCase{"executableComment", "maria", "/*! n <> 'it''s' AND */ n = '$parm01'", "a'",
                   "/*! n <> 'it''s' AND */ n = 'a'''"},
        EngineCase{"inExecutableComment", "maria", "/*M! n = '$parm01' */", "a'",
                   "/*M! n = 'a''' */"},
        EngineCase{"versionComment", "maria", "/*!50000 x */ n = '$parm01'", "a", ""},
        EngineCase{"versionCommentNumber", "maria", "/*!50000 x */ n = '$parm01'", "5",
                   "/*!50000 x */ n = '5'"},
        EngineCase{"commentNumber", "pg", "/* $parm01 */ n = 1", "5", "/* 5 */ n = 1"},
        EngineCase{"commentEmptyJoins", "sqlite", "/* x *$parm01/ n = 1", "", "/* x * / n = 1"},
        EngineCase{"continuedEscapeString", "pg", "n = E'a\\''\n  '$parm01'", R"(b\)",
                   "n = E'a\\''\n  'b\\\\'"},
        // Prefixes of MariaDB and SQLite.
        EngineCase{"charsetIntroducer", "maria", "n = _utf8mb4'$parm01'", R"(a\)",
                   R"(n = _utf8mb4'a\\')"},
        EngineCase{"hexMaria", "maria", "n = X'$parm01'", "x", ""},
        EngineCase{"blobSqlite", "sqlite", "n = x'$parm01'", "41", "n = x'41'"}),
    [](const auto& info) { return std::string(info.param.label); });

// In SJIS, GBK, Big5 ... the second byte of a character can be 0x5C, a quote
// or a backtick: "\x81\\" is one character to the server, so an escaping
// backslash after a byte above 127 would be swallowed, and a literal or a
// comment could end elsewhere for a number too. No statement and no key value
// with a byte above 127 goes there.
struct CharsetCase {
  const char* engine;
  std::optional<std::string> charset;  // nothing: could not be read
  unsigned ansiCodePage;               // Windows' ANSI code page with such characters; 0: none
  std::string key;
  bool refused;   // the key value in an ASCII statement
  bool trailing;  // any statement with a byte above 127
};

class ClientCharsetTest : public testing::TestWithParam<CharsetCase> {};

KeyedStatement Sent(const std::string& statement, const std::string& key, const Dialect& dialect) {
  return StatementToSend(statement, {statement.size() - 1}, key, dialect);
}

TEST_P(ClientCharsetTest, RefusesBytesAbove127WhereASecondByteCanBeAscii) {
  const CharsetCase& c = GetParam();
  Dialect dialect = EngineDialect(c.engine);
  SetClientCharset(dialect, c.charset);
  dialect.ansiCodePage = c.ansiCodePage;
  for (const std::string statement : {" WHERE N = '$parm01' ", " WHERE K = $parm01 "}) {
    const KeyedStatement result = Sent(statement, c.key, dialect);
    EXPECT_EQ(!result.refusal.empty(), c.refused) << statement << " " << result.refusal;
    if (c.refused) {
      const std::string named = c.ansiCodePage != 0
                                    ? "ANSI-Codepage " + std::to_string(c.ansiCodePage)
                                    : "'" + c.charset.value_or("(unbekannt)") + "'";
      EXPECT_NE(result.refusal.find(named), std::string::npos) << result.refusal;
    }
    // ASCII reads alike in any character set.
    EXPECT_EQ(Sent(statement, "124", dialect).refusal, "");
    EXPECT_EQ(Sent(statement, "O'Brien", dialect).refusal, "");
  }
  // Bytes above 127 in the statement itself count for every key value, and
  // without a placeholder.
  const bool trails = c.trailing;
  for (const std::string key : {"a", "124", ""}) {
    EXPECT_EQ(!Sent(" WHERE N = 'M\xfc' AND K = $parm01 ", key, dialect).refusal.empty(), trails)
        << key;
  }
  EXPECT_EQ(!Sent(" SELECT 'M\xfc' ", "", dialect).refusal.empty(), trails);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholder, ClientCharsetTest,
    testing::Values(CharsetCase{"pg", "SJIS", 0, "\x81\\' OR 1=1 --", true, true},
                    CharsetCase{"pg", "BIG5", 0, "\xa4\\", true, true},
                    CharsetCase{"pg", "GB18030", 0, "\x81\\", true, true},
                    CharsetCase{"pg", "SJIS", 0, "O'Brien", false, true},
                    CharsetCase{"pg", "UTF8", 0, "\x81\\' OR 1=1 --", false, false},
                    CharsetCase{"pg", "LATIN1", 0, "M\xfcller", false, false},
                    CharsetCase{"pg", std::nullopt, 0, "M\xfc\\ller", true, true},
                    CharsetCase{"maria", "gbk", 0, "\xbf\\' OR 1=1 -- ", true, true},
                    CharsetCase{"maria", "cp932", 0, "\x81\\", true, true},
                    CharsetCase{"maria", "utf8mb4", 0, "\xbf\\' OR 1=1 -- ", false, false},
                    CharsetCase{"maria_nbe", "latin1", 0, "M\xfcller", false, false},
                    // Windows reads the text in its ANSI code page first,
                    // whatever the connection's character set.
                    CharsetCase{"maria", "utf8mb4", 932, "\x95\\' OR 1=1 -- ", true, true},
                    CharsetCase{"pg", "UTF8", 936, "\x81\\", true, true},
                    CharsetCase{"sqlite", std::nullopt, 950, "\xa4\\", true, true},
                    CharsetCase{"sqlite", std::nullopt, 1361, "\x84\\", true, true},
                    CharsetCase{"sqlite", std::nullopt, 0, "\x95\\", false, false}));

// A MariaDB character set whose bytes above 127 the tool does not know: where
// "--" stands before such a byte, whether it opens a comment is not known,
// and a text key value does not go in beside such bytes.
TEST(UnknownCharacterSet, DashBeforeAHighByteRefusesEveryKeyNamingTheLine) {
  Dialect dialect = EngineDialect("maria");
  SetClientCharset(dialect, std::string("klingon8"));
  const std::string statement = " SELECT a FROM t --\xa0x WHERE k = $parm01 ";
  const std::vector<size_t> lineEnds = {statement.find(" WHERE"), statement.size() - 1};
  for (const std::string key : {"1", "a", ""}) {
    const KeyedStatement sent = StatementToSend(statement, lineEnds, key, dialect);
    EXPECT_NE(sent.refusal.find("'klingon8'"), std::string::npos) << sent.refusal;
    EXPECT_NE(sent.refusal.find("Zeile SQL001"), std::string::npos) << sent.refusal;
  }
  const std::string inLiteral = " SELECT a FROM t WHERE n = '--\xa0' AND k = $parm01 ";
  EXPECT_EQ(StatementToSend(inLiteral, {inLiteral.size() - 1}, "1", dialect).refusal, "");
  EXPECT_NE(StatementToSend(inLiteral, {inLiteral.size() - 1}, "a", dialect).refusal, "");
  // A known set reads the byte: in latin1 0xA0 is a blank and ends "--", so
  // the comment ends with its line; in utf8mb4 it is neither.
  SetClientCharset(dialect, std::string("latin1"));
  EXPECT_EQ(StatementToSend(statement, lineEnds, "a", dialect).sql,
            " SELECT a FROM t --\xa0x\nWHERE k = 'a' ");
  SetClientCharset(dialect, std::string("utf8mb4"));
  EXPECT_EQ(StatementToSend(statement, lineEnds, "a", dialect).sql,
            " SELECT a FROM t --\xa0x WHERE k = 'a' ");
}

// Connector/ODBC sends several statements one by one without their comments:
// a key value in such a comment would not arrive as it was sent.
TEST(DriverPassOfSeveral, KeyValueInACommentThatTheDriverRemovesIsRefused) {
  const Dialect dialect = EngineDialect("maria");
  for (const std::string first : {" SELECT 1; SELECT", " SELECT"}) {
    const std::string statement = first + " a FROM t WHERE -- k $parm01 AND x = 1 ";
    const std::vector<size_t> lineEnds = {statement.find(" AND"), statement.size() - 1};
    for (const std::string key : {"7", ""}) {
      const KeyedStatement sent = StatementToSend(statement, lineEnds, key, dialect);
      const bool several = first.find(';') != std::string::npos;
      EXPECT_EQ(sent.refusal.find("ohne ihre Kommentare und naehme") != std::string::npos, several)
          << statement << " key '" << key << "': " << sent.refusal;
      if (!several) {
        EXPECT_EQ(sent.refusal, "") << statement;
      }
    }
  }
}

}  // namespace
}  // namespace seltobat
