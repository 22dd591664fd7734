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

TEST_P(Query, BoundKeyValueIsTraced) {
  Define(Section("KUNDE", {"SELECT ort FROM customer WHERE name = '$parm01'"}, {"ort"}));
  ProcessResult result = Run("KUNDE", "O'Brien", {"/D"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("  >>>>> Temp-SQL-Statemant <<<<<\n"
                            "  ' SELECT ort FROM customer WHERE name = ? '\n"
                            "  Parameter = 'O'Brien'\n"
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

// Where the database does not read the key value's marker as a parameter,
// nothing runs: the report shows the statement as sent, the bound value and why.
TEST_P(Query, MarkerThatIsNoParameterGives23) {
  Define(Section("Q", {"SELECT ort FROM customer WHERE name = \"$parm01\""}, {"ort"}));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("Q", "Meier & Soehne");
  EXPECT_EQ(result.status, 23);
  const std::string head =
      "Exception bei Datenbank Prepare\n SELECT ort FROM customer WHERE name = \"?\" \r\n"
      "  Parameter = 'Meier & Soehne'\n";
  EXPECT_TRUE(result.out.starts_with(head)) << result.out;
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
  if (backend_.name != "sqlite") {  // SQLite's driver refuses the statement itself
    EXPECT_EQ(result.out, head +
                              "Die Datenbank liest die Stelle des Schluesselwerts nicht als "
                              "Parameter: sie erkennt 0 Parameter, gebunden ist 1 Wert\n\n");
  }
}

// Every report of a failed statement shows the bound value, as the trace does.
TEST_P(Query, ErrorReportsShowTheBoundValue) {
  Define(Section("Q", {"SELECT ort FROM no_such_table WHERE name = $parm01"}, {"ort"}));
  ProcessResult result = Run("Q", "it's");
  EXPECT_EQ(result.status, 23);
  EXPECT_TRUE(result.out.starts_with("Exception bei Datenbank " +
                                     Dialect("Prepare", "Open", "Prepare") +
                                     "\n SELECT ort FROM no_such_table WHERE name = ? \r\n"
                                     "  Parameter = 'it's'\n["))
      << result.out;
  EXPECT_TRUE(result.out.ends_with("\n\n")) << result.out;
}

TEST_P(Query, StatementWithoutResultGives23) {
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

}  // namespace
}  // namespace seltobat::test
