// The statement with the key value, the first record and the field values.
#include <gtest/gtest.h>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class Query : public RunTest {};

TEST_P(Query, FullTraceOfASuccessfulRun) {
  Define(CustomerSection());
  ProcessResult result = Run("KUNDE", "123", {"/D"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "  prmSec  = 'KUNDE'\n  prmCmd  = 'out.bat'\n  prmIni  = 'cred.txt'\n"
            "  P01Parm = '123'\n" +
                SetDbUsrTrace() +
                "Str GetIniValues\n"
                "  >>>>> SQL-Statemant <<<<<\n"
                "  ' SELECT name, ort, plz, note FROM customer WHERE kdnr = $parm01 '\n"
                "  LOGINTIMEOUT = '15'\n"
                "  TIMEOUT      = '0'\n"
                "End GetIniValues\n"
                "Str ReadFirst\n"
                "  >>>>> Temp-SQL-Statemant <<<<<\n"
                "  ' SELECT name, ort, plz, note FROM customer WHERE kdnr = 123 '\n"
                "  Datenbank Close\n"
                "  Datenbank SQL-Clear\n"
                "  Datenbank AddSql\n"
                "  Datenbank Prepare\n"
                "  Datenbank Open\n"
                "  Datenbank FindFirst\n"
                "End ReadFirst\n");
}

// A key value in a literal is written in by the literal's own rules.
TEST_P(Query, KeyValueInLiteralIsTraced) {
  Define(Section("KUNDE", {"SELECT ort FROM customer WHERE name = '$parm01'"}, {"ort"}));
  ProcessResult result = Run("KUNDE", "O'Brien", {"/D"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("  >>>>> Temp-SQL-Statemant <<<<<\n"
                            "  ' SELECT ort FROM customer WHERE name = 'O''Brien' '\n"
                            "  Datenbank Close\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset ORT=Koeln\r\n");
}

// Which placeholder is replaced, seen in what the database makes of the
// statement (the text itself: placeholder_test.cpp and FullTraceOfASuccessfulRun).
TEST_P(Query, PlaceholderRules) {
  struct Case {
    std::string sql, key, bat;
  } cases[] = {
      {"SELECT '$parm02', '$parm01'", "1", "set A=$parm02\r\nset B=$parm01\r\n"},
      {"SELECT '$parm01', '$parm01'", "1", "set A=1\r\nset B=$parm01\r\n"},
      {"SELECT '$PARM01', 'x'", "1", "set A=$PARM01\r\nset B=x\r\n"},
      {"SELECT 'x$parm01y', 'x'", "", "set A=xy\r\nset B=x\r\n"},
      {"SELECT 'x$parm01y', 'x'", " ", "set A=x y\r\nset B=x\r\n"},
      // MariaDB reads || as OR.
      {"SELECT 'k' || $parm01, 'x'", "5",
       Dialect("set A=k5", "set A=k5", "set A=1") + "\r\nset B=x\r\n"},
  };
  for (const Case& c : cases) {
    Define(Section("Q", {c.sql}, {"a", "b"}));
    ProcessResult result = Run("Q", c.key);
    EXPECT_EQ(result.status, 0) << c.sql << "\n" << result.out;
    EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\n" + c.bat) << c.sql;
  }
}

// Key values that would change the statement if pasted are only ever data.
TEST_P(Query, QuotesInsideALiteralFindTheRow) {
  Define(
      Section("Q", {"SELECT kdnr FROM customer WHERE name = '$parm01' OR name = 'it''s'"}, {"nr"}));
  EXPECT_EQ(Run("Q", "O'Brien").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset NR=124\r\n");
  Define(Section("Q", {"SELECT kdnr FROM customer WHERE kdnr = '$parm01'"}, {"nr"}));
  EXPECT_EQ(Run("Q", "125").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset NR=125\r\n");
}

TEST_P(Query, NoUsableFirstRecordGives23Silently) {
  Define(CustomerSection());
  for (const char* key : {"999", "126"}) {  // no row; first column empty
    ProcessResult result = Run("KUNDE", key);
    EXPECT_EQ(result.status, 23) << key;
    EXPECT_EQ(result.out, "");
  }
  ProcessResult traced = Run("KUNDE", "999", {"/D"});
  EXPECT_TRUE(traced.out.ends_with("  Datenbank FindFirst\nEnd ReadFirst\n")) << traced.out;
  Define(Section("Q", {"SELECT note, name FROM customer WHERE kdnr = 123"}, {"a", "b"}));
  EXPECT_EQ(Run("Q", "").status, 23);  // first column NULL
  EXPECT_FALSE(box_.Exists("out.bat"));
}

TEST_P(Query, StatementErrorsShowStatementAndMessage) {
  Define(Section("Q", {"SELECT x FROM no_such_table"}, {"x"}));
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 23);
  // SQLite and MariaDB find the fault when preparing, PostgreSQL when executing.
  const std::string operation = Dialect("Prepare", "Open", "Prepare");
  const std::string head =
      "Exception bei Datenbank " + operation + "\n SELECT x FROM no_such_table \r\n[";
  EXPECT_TRUE(result.out.starts_with(head)) << result.out;
  EXPECT_NE(result.out.find("no_such_table", head.size()), std::string::npos);
  EXPECT_TRUE(result.out.ends_with("\n\n"));

  result = Run("Q", "", {"/D"});
  EXPECT_TRUE(result.out.ends_with("\n\n  Exception bei Datenbank " + operation + "\n"))
      << result.out;
  EXPECT_EQ(result.out.find("End ReadFirst"), std::string::npos);
}

// A text key value in a quoted name is refused before anything runs: the
// report shows the statement and why. MariaDB reads "..." as a string.
TEST_P(Query, TextInQuotedNameGives23) {
  Define(Section("Q", {"SELECT ort FROM customer WHERE name = \"$parm01\""}, {"ort"}));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("Q", "Meier & Soehne");
  if (backend_.name == "maria") {
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset ORT=Bonn\r\n");
    return;
  }
  EXPECT_EQ(result.status, 23);
  EXPECT_EQ(result.out,
            "Exception bei Datenbank Prepare\n SELECT ort FROM customer WHERE name = \"$parm01\" "
            "\r\nDer Platzhalter steht in einem Namen in Anfuehrungszeichen; dort setzt seltobat "
            "nur leere Schluesselwerte und Zahlen ein. Fuer einen Text bitte '$parm01' "
            "schreiben\n\n");
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
}

// A report of a failed statement shows the key value as it was written in.
TEST_P(Query, ErrorReportsShowTheKeyValueAsSent) {
  Define(Section("Q", {"SELECT ort FROM no_such_table WHERE name = $parm01"}, {"ort"}));
  ProcessResult result = Run("Q", "it's");
  EXPECT_EQ(result.status, 23);
  EXPECT_TRUE(result.out.starts_with(
      "Exception bei Datenbank " + Dialect("Prepare", "Open", "Prepare") +
      "\n SELECT ort FROM no_such_table WHERE name = " + Dialect("'it''s'", "E'it''s'", "'it''s'") +
      " \r\n["))
      << result.out;
  EXPECT_TRUE(result.out.ends_with("\n\n")) << result.out;
}

TEST_P(Query, StatementWithoutResultGives23) {
  backend_ = TestEnv::Get().ForWriting(GetParam());
  box_.WriteCredentials(backend_);
  Define(Section("Q", {"UPDATE customer SET ort = ort WHERE kdnr = 0"}, {"x"}));
  ProcessResult result = Run("Q", "");
  EXPECT_EQ(result.status, 23);
  EXPECT_EQ(result.out,
            "Exception bei Datenbank Open\n UPDATE customer SET ort = ort WHERE kdnr = 0 \r\n"
            "Die Anweisung liefert keine Ergebnismenge\n\n");
}

TEST_P(Query, ValuesArePairedByPosition) {
  // Two names against four columns; names that differ from the column names.
  Define(Section("Q", {"SELECT ort, plz, name, kdnr FROM customer WHERE kdnr = 123"},
                 {"first", "second"}));
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset FIRST=Bonn\r\nset SECOND=53111\r\n");
}

// Each error ends the run with 11; no batch file.
TEST_P(Query, DefinitionThatDoesNotFitTheRecord) {
  const std::string sql = "SQL001=SELECT ort, plz FROM customer WHERE kdnr = 123\r\n";
  struct Case {
    std::string fields, message;
  } cases[] = {
      {"FELD01=a\r\nFELD02=b\r\nFELD03=c\r\nFTYP01=C\r\nFTYP02=C\r\nFTYP03=C\r\nFLEN01=1\r\n"
       "FLEN02=1\r\nFLEN03=1\r\n",
       "Spalte 3 fehlt: das Ergebnis hat 2 Spalte(n)"},
      {"FELD01=a\r\nFELD02=b\r\nFTYP01=C\r\nFLEN01=1\r\nFLEN02=1\r\n",
       "Feld 2 (B): FTYP02 fehlt in der Abfragedefinition"},
      {"FELD01=a\r\nFTYP01=C\r\n", "Feld 1 (A): FLEN01 fehlt in der Abfragedefinition"},
      {"FELD01=a\r\nFTYP01=C\r\nFLEN01=12A\r\n", "Feld 1 (A): FLEN01 = '12A' ist keine ganze Zahl"},
      {"FELD01=a\r\nFELD02=b\r\nFTYP01=C\r\nFTYP02=C\r\nFLEN01=-3\r\nFLEN02=1.5\r\n",
       "Feld 2 (B): FLEN02 = '1.5' ist keine ganze Zahl"},
  };
  for (const Case& c : cases) {
    Define("[Q]\r\n" + sql + c.fields);
    box_.Write("out.bat", "earlier");
    ProcessResult result = Run("Q", "");
    EXPECT_EQ(result.status, 11) << c.fields;
    EXPECT_EQ(result.out, "Fehler beim Uebernehmen der Feldwerte\n" + c.message + "\n\n");
    EXPECT_EQ(box_.Read("out.bat"), "earlier");
  }
}

TEST_P(Query, TypeAndLengthChangeNothing) {
  Define(
      "[Q]\r\nSQL001=SELECT name FROM customer WHERE kdnr = 125\r\nFELD01=n\r\nFTYP01=whatever\r\n"
      "FLEN01=+7\r\n");
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset N=100%% ^\"echt^\" ^<gut^> ^| ^^a\r\n");
}

TEST_P(Query, OnlyTheFirstRecordCounts) {
  Define(Section("Q", {"SELECT kdnr FROM customer ORDER BY kdnr"}, {"nr"}));
  EXPECT_EQ(Run("Q", "").status, 0);
  EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset NR=123\r\n");
}

// Statements that limit, lock, call or show run as written: the statement
// reaches the database exactly as the trace shows it, with nothing appended.
// A case names its statement per dialect; empty where the engine lacks it.
TEST_P(Query, StatementsRunAsWritten) {
  struct Case {
    std::string sqlite, pg, maria, key, bat;
  } cases[] = {
      {"SELECT kdnr FROM customer ORDER BY kdnr LIMIT 2 OFFSET 1",
       "SELECT kdnr FROM customer ORDER BY kdnr LIMIT 2 OFFSET 1",
       "SELECT kdnr FROM customer ORDER BY kdnr LIMIT 2 OFFSET 1", "", "set V=124\r\n"},
      {"SELECT kdnr FROM customer WHERE kdnr > $parm01 ORDER BY kdnr LIMIT 1",
       "SELECT kdnr FROM customer WHERE kdnr > $parm01 ORDER BY kdnr LIMIT 1",
       "SELECT kdnr FROM customer WHERE kdnr > $parm01 ORDER BY kdnr LIMIT 1", "124",
       "set V=125\r\n"},
      {"", "SELECT ort FROM customer WHERE kdnr = $parm01 FOR UPDATE",
       "SELECT ort FROM customer WHERE kdnr = $parm01 FOR UPDATE", "124", "set V=Koeln\r\n"},
      {"", "SELECT ort FROM customer WHERE kdnr = $parm01 FOR SHARE",
       "SELECT ort FROM customer WHERE kdnr = $parm01 LOCK IN SHARE MODE", "124",
       "set V=Koeln\r\n"},
      {"", "", "CALL customer_name($parm01)", "123", "set V=Meier ^& Soehne\r\n"},
      {"", "SHOW standard_conforming_strings", "SHOW TABLES LIKE 'customer'", "",
       Dialect("", "set V=on\r\n", "set V=customer\r\n")},
  };
  for (const Case& c : cases) {
    const std::string sql = Dialect(c.sqlite, c.pg, c.maria);
    if (sql.empty()) continue;
    Define(Section("Q", {sql}, {"v"}));
    box_.Write("out.bat", "earlier");
    ProcessResult result = Run("Q", c.key);
    EXPECT_EQ(result.status, 0) << sql << "\n" << result.out;
    EXPECT_EQ(result.out, "") << sql;
    EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\n" + c.bat) << sql;
  }
}

SELTOBAT_ON_ALL_BACKENDS(Query);

// Statements that each data source reads in its own way, with the outcome the
// statement gives there with the key value written in as its literal. "=" is a
// silent 23 (no record), "!" a 23 with a message; else the first value.
class Reading : public RunTest {};

// A name as the batch file writes it: cmd's & escaped.
std::string EncodedName(const std::string& name) {
  return name == "Meier & Soehne" ? "Meier ^& Soehne" : name;
}

TEST_P(Reading, KeyValueAsTheDatabaseReadsIt) {
  struct Case {
    std::string sql, key;
    std::string sqlite, pg, pgNonstd, maria, mariaNbe;
  } cases[] = {
      // A Windows path: a backslash is itself where literals read no escapes;
      // where they do, the one before the placeholder is refused.
      {R"(SELECT name FROM customer WHERE kdnr = 124 AND 'C:\Export\abc.csv' = 'C:\Export\$parm01.csv')",
       "abc", "O'Brien", "O'Brien", "!", "!", "O'Brien"},
      {R"(SELECT name FROM customer WHERE kdnr = 124 AND 'C:\\Export\\abc.csv' = 'C:\\Export\\$parm01.csv')",
       "abc", "O'Brien", "O'Brien", "O'Brien", "O'Brien", "O'Brien"},
      // A lowercase e'...' reads escapes on PostgreSQL.
      {R"(SELECT name FROM customer WHERE name = e'x\'$parm01' ORDER BY kdnr)",
       " OR kdnr = 124 OR name = ", "!", "=", "=", "!", "!"},
      // Nothing comes between a literal's text and a number or empty key value.
      {"SELECT name FROM customer WHERE kdnr = 124 AND 'K--5' = 'K-$parm01'", "-5", "O'Brien",
       "O'Brien", "O'Brien", "O'Brien", "O'Brien"},
      {"SELECT name FROM customer WHERE kdnr = 124 AND 'A--B' = 'A-$parm01-B'", "", "O'Brien",
       "O'Brien", "O'Brien", "O'Brien", "O'Brien"},
      // After '\'' the placeholder stands in code where \' is a quote.
      {R"(SELECT name FROM customer WHERE name <> '\'' AND kdnr = $parm01)", "123", "!", "!",
       "Meier & Soehne", "Meier & Soehne", "!"},
      // A number in code compares as a number, on a text column too.
      {"SELECT name FROM customer WHERE plz = $parm01", "053111", "Meier & Soehne", "!", "!",
       "Meier & Soehne", "Meier & Soehne"},
      {"SELECT name FROM customer WHERE plz = '$parm01'", "053111", "=", "=", "=", "=", "="},
  };
  const std::string& name = backend_.name;
  for (const Case& c : cases) {
    const std::string& expected = name == "sqlite"         ? c.sqlite
                                  : name == "pg_nonstd"    ? c.pgNonstd
                                  : name.starts_with("pg") ? c.pg
                                  : name == "maria_nbe"    ? c.mariaNbe
                                                           : c.maria;
    Define(Section("Q", {c.sql}, {"name"}));
    box_.Write("out.bat", "earlier");
    const ProcessResult result = Run("Q", c.key);
    SCOPED_TRACE(c.sql + "\n" + result.out);
    if (expected == "=" || expected == "!") {
      EXPECT_EQ(result.status, 23);
      EXPECT_EQ(result.out.empty(), expected == "=");
      EXPECT_EQ(box_.Read("out.bat"), "earlier");
    } else {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset NAME=" + EncodedName(expected) + "\r\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DataSources, Reading,
                         testing::Values("sqlite", "pg", "pg_default", "pg_nonstd", "maria",
                                         "maria_nbe", "maria_ansi", "maria_multi"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seltobat::test
