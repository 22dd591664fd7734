// What the statement's result gives: results before the rows, values the
// driver fails to give, a first column that is empty once written.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class Result : public RunTest {};

// Row counts before the first result with columns are passed over, as ODBC
// clients do; the trace says how many. Only row counts: no result set.
TEST_P(Result, RowCountsBeforeTheRowsArePassedOver) {
  const std::string set = GetParam() == "pg" ? "SET search_path = public" : "SET @k = 1";
  struct Case {
    std::string sql, trace, bat;
  } cases[] = {
      {set + "; SELECT name FROM customer WHERE kdnr = $parm01",
       "  1 Ergebnis ohne Spalten uebergangen\n", "set NAME=Meier ^& Soehne\r\n"},
      {set + "; " + set + "; SELECT name FROM customer WHERE kdnr = $parm01",
       "  2 Ergebnisse ohne Spalten uebergangen\n", "set NAME=Meier ^& Soehne\r\n"},
      // A result with columns but no rows is the result: nothing is passed over.
      {"SELECT name FROM customer WHERE kdnr = 0; SELECT name FROM customer WHERE kdnr = $parm01",
       "", ""},
  };
  for (const Case& c : cases) {
    Define(Section("Q", {c.sql}, {"name"}));
    box_.Write("out.bat", "earlier");
    ProcessResult result = Run("Q", "123");
    EXPECT_EQ(result.out, "") << c.sql;
    EXPECT_EQ(result.status, c.bat.empty() ? 23 : 0) << c.sql;
    EXPECT_EQ(box_.Read("out.bat"), c.bat.empty() ? "earlier" : "@echo off\r\n" + c.bat) << c.sql;

    result = Run("Q", "123", {"/D"});
    EXPECT_NE(result.out.find("  Datenbank Open\n" + c.trace + "  Datenbank FindFirst\n"),
              std::string::npos)
        << result.out;
  }

  Define(Section("Q", {set + "; " + set}, {"name"}));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 23);
  EXPECT_EQ(result.out, "Exception bei Datenbank Open\n " + set + "; " + set +
                            " \r\nDie Anweisung liefert keine Ergebnismenge\n\n");
  EXPECT_EQ(box_.Read("out.bat"), "earlier");

  // A failing statement after a row count: MariaDB's driver finds the fault
  // when preparing, PostgreSQL when executing.
  Define(Section("Q", {set + "; SELECT x FROM no_such_table"}, {"x"}));
  result = Run("Q", "");
  EXPECT_EQ(result.status, 23);
  const std::string operation = GetParam() == "pg" ? "Open" : "Prepare";
  EXPECT_TRUE(result.out.starts_with("Exception bei Datenbank " + operation + "\n " + set +
                                     "; SELECT x FROM no_such_table \r\n["))
      << result.out;
  EXPECT_NE(result.out.find("no_such_table", result.out.find('[')), std::string::npos)
      << result.out;
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
}

// MariaDB with multiple statements on, and PostgreSQL, whose driver gives a
// result for each statement (with and without UseDeclareFetch alike).
INSTANTIATE_TEST_SUITE_P(Backends, Result, testing::Values("maria_multi", "pg"),
                         [](const auto& info) { return info.param; });

// psqlODBC reads a column of the type lo as the number of a large object and
// fails SQLGetData when there is none: a failure of the statement's result,
// reported with the statement. The first column's failure is FindFirst's.
TEST(ValueReadFailure, EndsWith23AndTheStatement) {
  const Backend pg = TestEnv::Get().Postgres();
  Sandbox box;
  box.WriteCredentials(pg);
  const std::string failure = "[HY000] Couldnt open large object for reading.\n\n";
  struct Case {
    std::string sql, report;
  } cases[] = {
      {"SELECT '4242'::lo, name FROM customer WHERE kdnr = $parm01",
       "Exception bei Datenbank FindFirst\n SELECT '4242'::lo, name FROM customer WHERE kdnr = 123 "
       "\r\n" +
           failure},
      {"SELECT name, ort, '4242'::lo FROM customer WHERE kdnr = $parm01",
       "Exception bei Datenbank AsString, Feld 3 (OBJ)\n SELECT name, ort, '4242'::lo FROM "
       "customer "
       "WHERE kdnr = 123 \r\n" +
           failure},
  };
  for (const Case& c : cases) {
    box.WriteQueryFile(pg.dbSys, Section("Q", {c.sql}, {"name", "ort", "obj"}));
    box.Write("out.bat", "earlier");
    ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", "123"});
    EXPECT_EQ(result.status, 23) << c.sql;
    EXPECT_EQ(result.out, c.report);
    EXPECT_EQ(box.Read("out.bat"), "earlier");
  }

  // The first column's failure ends the step as a failed FindFirst does.
  box.WriteQueryFile(pg.dbSys, Section("Q", {cases[0].sql}, {"name"}));
  ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", "123", "/D"});
  EXPECT_EQ(result.status, 23);
  EXPECT_TRUE(result.out.ends_with("  Datenbank FindFirst\n" + cases[0].report + "End ReadFirst\n"))
      << result.out;
}

// A value that begins with a zero byte is written as empty: as a first column
// it ends the run silently with 23, like any empty first column. Only MariaDB
// gives such a value (PostgreSQL cannot store the byte, SQLite's driver cuts it).
TEST(FirstColumnEmptyOnceWritten, EndsWith23Silently) {
  const Backend maria = TestEnv::Get().Mariadb();
  Sandbox box;
  box.WriteCredentials(maria);
  struct Case {
    std::string first;
    int status;
    std::string bat;
  } cases[] = {
      {"CONCAT(CHAR(0), 'abc')", 23, "earlier"},
      {"CHAR(0)", 23, "earlier"},
      {"CONCAT('a', CHAR(0), 'bc')", 0, "@echo off\r\nset A=a\r\nset B=x\r\n"},
  };
  for (const Case& c : cases) {
    box.WriteQueryFile(maria.dbSys, Section("Q", {"SELECT " + c.first + ", 'x'"}, {"a", "b"}));
    box.Write("out.bat", "earlier");
    ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", ""});
    EXPECT_EQ(result.status, c.status) << c.first;
    EXPECT_EQ(result.out, "") << c.first;
    EXPECT_EQ(box.Read("out.bat"), c.bat) << c.first;
  }
}

}  // namespace
}  // namespace seltobat::test
