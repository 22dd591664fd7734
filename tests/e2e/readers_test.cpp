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

}  // namespace
}  // namespace seltobat::test
