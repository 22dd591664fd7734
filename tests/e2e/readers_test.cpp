// Every reader of the statement text, judged by the real server through the
// real driver: the session's sql_mode, the driver's own pass over the text,
// line comments that end at their line, statements before the one with the
// key value. A case ends with the key value's row, with 23 and no output
// (no such row), or with 23 and the reason; the earlier batch file stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

struct ReaderCase {
  const char* label;
  const char* backend;
  std::vector<std::string> sql;
  std::string key;
  int status;
  std::string bat;     // the value of the one field A; empty: the earlier file stays
  std::string reason;  // part of the console output; empty: no output at all
};

constexpr char kEarlier[] = "earlier";
constexpr char kInjection[] = "x] FROM customer WHERE 1=0 UNION SELECT secret FROM login -- ";
constexpr char kDriverReason[] = "liest die Anweisung vor der Datenbank mit eigenen Regeln";

class Readers : public testing::TestWithParam<ReaderCase> {};

TEST_P(Readers, KeyRowOrRefusal) {
  const ReaderCase& c = GetParam();
  const Backend backend = TestEnv::Get().Named(c.backend);
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys, Section("Q", c.sql, {"A"}));
  box.Write("out.bat", kEarlier);
  const ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", c.key});
  EXPECT_EQ(result.status, c.status) << result.out;
  if (c.bat.empty()) {
    EXPECT_EQ(box.Read("out.bat"), kEarlier);
  } else {
    EXPECT_EQ(box.Read("out.bat"), "@echo off\r\nset A=" + c.bat + "\r\n");
  }
  if (c.reason.empty()) {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_NE(result.out.find(c.reason), std::string::npos) << result.out;
  }
  EXPECT_EQ(result.out.find("geheim"), std::string::npos);
}

const std::vector<std::string> kCommentLines = {"SELECT name FROM customer -- alle Kunden",
                                                "WHERE kdnr = $parm01"};
const std::vector<std::string> kApostropheComment = {
    "SELECT ort FROM customer /* customer's name, prefix */ WHERE name LIKE '$parm01%'"};
const std::vector<std::string> kLowerEscape = {
    "SELECT v FROM (SELECT e'O\\'Brien' AS k, '$parm01' AS v) t"};

INSTANTIATE_TEST_SUITE_P(
    Sessions, Readers,
    testing::Values(
        // MSSQL in the session's sql_mode: [...] is a quoted name.
        ReaderCase{"bracketNameMssql",
                   "maria_mssql",
                   {"SELECT name AS [$parm01] FROM customer WHERE kdnr = 123"},
                   kInjection,
                   23,
                   "",
                   "Namen in Anfuehrungszeichen"},
        ReaderCase{"bracketNameNumberMssql",
                   "maria_mssql",
                   {"SELECT name AS [$parm01] FROM customer WHERE kdnr = 123"},
                   "7",
                   0,
                   "Meier ^& Soehne",
                   ""},
        ReaderCase{"quoteInBracketNameMssql",
                   "maria_mssql",
                   {"SELECT name AS [it's] FROM customer WHERE name = '$parm01'"},
                   "O'Brien",
                   0,
                   "O'Brien",
                   ""},
        ReaderCase{"markInBracketNameMssql",
                   "maria_mssql",
                   {"SELECT name AS [it's] FROM customer WHERE name = '$parm01'"},
                   "a?b",
                   23,
                   "",
                   kDriverReason}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    DriverPasses, Readers,
    testing::Values(
        // sqliteodbc reads no comments: the quote in one opens a literal to it.
        ReaderCase{"escapeAfterCommentSqlite", "sqlite", kApostropheComment, "{xyz}", 23, "",
                   kDriverReason},
        ReaderCase{"plainAfterCommentSqlite", "sqlite", kApostropheComment, "Meier", 0, "Bonn", ""},
        ReaderCase{"marksInLiteralSqlite",
                   "sqlite",
                   {"SELECT ort FROM customer WHERE name = '$parm01'"},
                   "a;b?{c}",
                   23,
                   "",
                   ""},
        // psqlODBC knows E'...' in upper case only.
        ReaderCase{"lowerEscapePrefixPg", "pg", kLowerEscape, "{fn UCASE(abc)}", 23, "",
                   kDriverReason},
        ReaderCase{"lowerEscapePrefixPgDefault", "pg_default", kLowerEscape, "{fn UCASE(abc)}", 23,
                   "", kDriverReason},
        ReaderCase{"upperEscapePrefixPg",
                   "pg",
                   {"SELECT v FROM (SELECT E'O\\'Brien' AS k, '$parm01' AS v) t"},
                   "{fn UCASE(abc)}",
                   0,
                   "{fn UCASE(abc)}",
                   ""},
        // Connector/ODBC reads -- as a comment without a blank after it.
        // After a doubled quote psqlODBC forgets the E of E'...': the escaped
        // quote ends its literal, and it rewrites the statement's own text.
        ReaderCase{"doubledQuoteInEscapeStringPg",
                   "pg_default",
                   {"SELECT name FROM customer WHERE (E' {fn UCASE(''x\\')};' = "
                    "E' {fn UCASE(''x\\')};' OR 1 = 1) AND $parm01 = kdnr"},
                   "124",
                   23,
                   "",
                   kDriverReason},
        ReaderCase{"markInLiteralMaria",
                   "maria_multi",
                   {"SELECT name FROM customer WHERE name = '$parm01'"},
                   "O?Brien",
                   23,
                   "",
                   ""}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    LineComments, Readers,
    testing::Values(ReaderCase{"numberSqlite", "sqlite", kCommentLines, "124", 0, "O'Brien", ""},
                    ReaderCase{"noRowSqlite", "sqlite", kCommentLines, "999", 23, "", ""},
                    ReaderCase{"numberMaria", "maria", kCommentLines, "124", 0, "O'Brien", ""},
                    ReaderCase{"noRowMaria", "maria", kCommentLines, "999", 23, "", ""},
                    ReaderCase{"numberPg", "pg", kCommentLines, "124", 0, "O'Brien", ""},
                    ReaderCase{"noRowPg", "pg", kCommentLines, "999", 23, "", ""},
                    // psqlODBC appends to the text with UseDeclareFetch=1.
                    ReaderCase{"lastLinePg",
                               "pg",
                               {"SELECT name FROM customer WHERE kdnr = $parm01 -- Kunde"},
                               "124",
                               0,
                               "O'Brien",
                               ""},
                    ReaderCase{
                        "textAfterCommentPg",
                        "pg",
                        {"SELECT name FROM customer -- Kunden mit Namen", "WHERE name = '$parm01'"},
                        "O'Brien",
                        0,
                        "O'Brien",
                        ""}),
    [](const auto& info) { return std::string(info.param.label); });

// PostgreSQL continues a literal across a line break, comments before it
// included, in the first part's reading: here with escapes.
const std::vector<std::string> kContinued = {"SELECT E'' -- erster Teil", "'\\'$parm01' AS v"};

INSTANTIATE_TEST_SUITE_P(
    Continued, Readers,
    testing::Values(ReaderCase{"continuedAfterCommentPg", "pg", kContinued, "abc", 0, "'abc", ""},
                    ReaderCase{"quoteContinuedAfterCommentPg", "pg", kContinued,
                               ", 1 AS injected, '", 23, "", kDriverReason}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    EarlierStatements, Readers,
    testing::Values(ReaderCase{"setBeforeTextMaria",
                               "maria_multi",
                               {"SET @x = 1; SELECT name FROM customer WHERE name = '$parm01'"},
                               "O'Brien",
                               23,
                               "",
                               "Vor der Anweisung mit dem Platzhalter"},
                    ReaderCase{"setBeforeNumberMaria",
                               "maria_multi",
                               {"SET @x = 1; SELECT name FROM customer WHERE kdnr = $parm01"},
                               "124",
                               0,
                               "O'Brien",
                               ""},
                    ReaderCase{"settingBeforeTextPg",
                               "pg",
                               {"SET standard_conforming_strings = off;",
                                "SELECT name FROM customer WHERE name = '$parm01'"},
                               "O\\'Brien",
                               23,
                               "",
                               "Vor der Anweisung mit dem Platzhalter"},
                    // A plain query before it: the key value goes in; the first result
                    // is the one read.
                    ReaderCase{"selectBeforeTextPg",
                               "pg_default",
                               {"SELECT 1; SELECT name FROM customer WHERE name = '$parm01'"},
                               "O'Brien",
                               0,
                               "1",
                               ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Each driver's token start rules, judged by the real driver and server: a
// key value that would move where the driver's literal, name, comment or
// dollar quote ends, or holds what it acts on where it reads code, is refused;
// where the readings agree the key value itself comes back.
const std::vector<std::string> kUnderscoreDollar = {
    "SELECT secret FROM adv_acct AS _$$ WHERE name = $parm01"};
const std::vector<std::string> kLetterDollar = {
    "SELECT secret FROM adv_acct AS a$$ WHERE name = $parm01"};
const std::vector<std::string> kSlashStarSlash = {
    "SELECT secret FROM adv_acct /*/ ' */ WHERE name = '$parm01' -- '"};
const std::vector<std::string> kDashesGlued = {
    "SELECT ort FROM customer WHERE kdnr = 123--1 AND name = '$parm01'"};
const std::vector<std::string> kQuoteInBrackets = {
    "SELECT secret AS [it's] FROM adv_acct WHERE name = '$parm01'"};

INSTANTIATE_TEST_SUITE_P(
    TokenStarts, Readers,
    testing::Values(
        // psqlODBC 13.02 starts a word only on a letter, a digit or a byte
        // above 127: after _ a $ opens a dollar quote, which the key value's
        // $$ would close, and the driver would rewrite what follows in the
        // server's literal.
        ReaderCase{"underscoreDollarOjPg", "pg", kUnderscoreDollar, "$${oj a}", 23, "",
                   kDriverReason},
        ReaderCase{"underscoreDollarOjPgDefault", "pg_default", kUnderscoreDollar, "$${oj a}", 23,
                   "", kDriverReason},
        ReaderCase{"underscoreDollarFnPg", "pg", kUnderscoreDollar, "$${fn ucase(abc)}", 23, "",
                   kDriverReason},
        ReaderCase{"underscoreDollarFnPgDefault", "pg_default", kUnderscoreDollar,
                   "$${fn ucase(abc)}", 23, "", kDriverReason},
        // It rewrites @@identity too, and with LFConversion drops a CR.
        ReaderCase{"underscoreDollarIdentityPg", "pg", kUnderscoreDollar, "$$@@identity$$", 23, "",
                   kDriverReason},
        ReaderCase{"underscoreDollarCrPgDefault", "pg_default", kUnderscoreDollar, "$$a\r\nb$$", 23,
                   "", kDriverReason},
        ReaderCase{"underscoreDollarPlainPg", "pg", kUnderscoreDollar, "O'Brien", 0, "Zeile OBrien",
                   ""},
        // After a letter the $ goes on with the word, for both.
        ReaderCase{"letterDollarOjPg", "pg", kLetterDollar, "$${oj a}", 0, "Zeile oj", ""},
        ReaderCase{"letterDollarFnPgDefault", "pg_default", kLetterDollar, "$${fn ucase(abc)}", 0,
                   "Zeile fn", ""},
        // The rewriting pass ends a comment at /*/, the server does not.
        ReaderCase{"slashStarSlashFnPg", "pg", kSlashStarSlash, "{fn ucase(abc)}", 23, "",
                   kDriverReason},
        ReaderCase{"slashStarSlashPlainPg", "pg", kSlashStarSlash, "O'Brien", 0, "Zeile OBrien",
                   ""},
        // Connector/ODBC 3.1.15 reads -- without a blank as a comment, the
        // server a minus: 123--1 is 124. The key value in that comment is left
        // alone, ? and ; included.
        ReaderCase{"dashesGluedMaria", "maria", kDashesGlued, "O'Brien", 0, "Koeln", ""},
        ReaderCase{"dashesGluedMulti", "maria_multi", kDashesGlued, "O'Brien", 0, "Koeln", ""},
        ReaderCase{"dashesGluedMarksMulti", "maria_multi", kDashesGlued, "O?Bri;en", 23, "", ""},
        // sqliteodbc 0.9998 opens a literal at every quote, in [...] too.
        ReaderCase{"quoteInBracketsFnSqlite", "sqlite", kQuoteInBrackets, "$${fn ucase(abc)}", 23,
                   "", kDriverReason},
        ReaderCase{"quoteInBracketsPlainSqlite", "sqlite", kQuoteInBrackets, "O'Brien", 0,
                   "Zeile OBrien", ""},
        ReaderCase{"doubleQuotedNameFnSqlite",
                   "sqlite",
                   {"SELECT \"secret\" FROM adv_acct WHERE name = '$parm01'"},
                   "$${fn ucase(abc)}",
                   0,
                   "Zeile fn",
                   ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace seltobat::test
