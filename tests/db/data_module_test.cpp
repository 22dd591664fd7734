#include <gtest/gtest.h>

#include <string>

#include "db/data_module.h"
#include "db/describe.h"
#include "db/server_info.h"
#include "testenv.h"

namespace seltobat {
namespace {

using test::Backend;
using test::TestEnv;

// The product's settings at creation give a connection that commits every
// statement and may write.
TEST(DataModule, SettingsAtCreationConnectWithAutocommit) {
  Tdm1 dm1;
  const ConnectSettings settings = dm1.KARMODINE.Settings();
  EXPECT_TRUE(settings.autocommit);
  EXPECT_FALSE(settings.readOnly);
}

// No connection plays a part here.
TEST(DataModule, SqlTextEndsEveryLineWithCrLf) {
  Tdm1 dm1;
  dm1.Qry1.SqlAdd(" SELECT 1 ");
  EXPECT_EQ(dm1.Qry1.SqlText(), " SELECT 1 \r\n");
  dm1.Qry1.SqlClear();
  EXPECT_EQ(dm1.Qry1.SqlText(), "");
}

class DataModuleTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    backend_ = TestEnv::Get().Named(GetParam());
    Login(dm1_, backend_.password);
  }

  void Login(Tdm1& dm1, const std::string& password) {
    auto& params = dm1.KARMODINE.Params;
    params[1] = "USER NAME=" + backend_.user;
    params[2] = "ODBC DSN=" + backend_.dsn;
    params[16] = "PASSWORD=" + password;
  }

  // Opens sql and stands on its first record.
  void OpenFirst(const std::string& sql, std::vector<std::string> params = {}) {
    if (!dm1_.KARMODINE.Connected()) dm1_.KARMODINE.Open();
    dm1_.Qry1.SqlClear();
    dm1_.Qry1.SqlAdd(sql);
    dm1_.Qry1.Params = std::move(params);
    dm1_.Qry1.Prepare();
    dm1_.Qry1.Open();
    ASSERT_TRUE(dm1_.Qry1.FindFirst());
  }

  // The text for this backend's SQL dialect.
  std::string Dialect(const std::string& sqlite, const std::string& pg,
                      const std::string& maria) const {
    if (backend_.name == "pg") return pg;
    if (backend_.name == "maria") return maria;
    return sqlite;
  }

  Backend backend_;
  Tdm1 dm1_;
};

TEST_P(DataModuleTest, OpensAndClosesTheConnection) {
  dm1_.KARMODINE.Open();
  EXPECT_TRUE(dm1_.KARMODINE.Connected());
  OpenFirst("SELECT name FROM customer WHERE kdnr = 123");
  EXPECT_TRUE(dm1_.Qry1.Active());
  dm1_.KARMODINE.Close();
  EXPECT_FALSE(dm1_.KARMODINE.Connected());
  EXPECT_FALSE(dm1_.Qry1.Active());
  EXPECT_FALSE(dm1_.Qry1.Prepared());
}

TEST_P(DataModuleTest, UnknownDataSourceIsAConnectError) {
  Tdm1 dm1;
  Login(dm1, "x");
  dm1.KARMODINE.Params[2] = "ODBC DSN=no_such_source";
  try {
    dm1.KARMODINE.Open();
    FAIL();
  } catch (const ConnectError& error) {
    EXPECT_EQ(error.status(), 10);
    EXPECT_EQ(error.sqlstate(), "IM002");
    // The password "x" stands in the driver manager's message ("unixODBC"):
    // the message is withheld, and where to look follows all the same.
    EXPECT_EQ(error.report(),
              "Exception bei Datenbank Connect\n"
              "[IM002] Meldung des Treibers zurueckgehalten: sie enthaelt das Passwort\n"
              "Hinweis: welche odbc.ini gelesen werden, zeigt 'odbcinst -j'; die Datenquellen "
              "'odbcinst -q -s', die Treiber 'odbcinst -q -d'\n\n");
  }
  EXPECT_FALSE(dm1.KARMODINE.Connected());
}

TEST_P(DataModuleTest, ReadsColumnsAsTextByPosition) {
  OpenFirst("SELECT kdnr, name, note, ort FROM customer WHERE kdnr = 123");
  Query& q = dm1_.Qry1;
  EXPECT_EQ(q.FieldCount(), 4);
  EXPECT_EQ(q.Fields(0).AsString(), "123");
  EXPECT_EQ(q.Fields(2).AsString(), "");                // NULL
  EXPECT_EQ(q.Fields(1).AsString(), "Meier & Soehne");  // read again, out of order
  EXPECT_EQ(q.Fields(3).AsString(), "Bonn");
  EXPECT_THROW(q.Fields(4), ListIndexError);
  EXPECT_THROW(q.Fields(-1), ListIndexError);
}

TEST_P(DataModuleTest, KeepsBlanksAndControlCharacters) {
  OpenFirst("SELECT name, note FROM customer WHERE kdnr = 124");
  EXPECT_EQ(dm1_.Qry1.Fields(0).AsString(), "O'Brien");
  EXPECT_EQ(dm1_.Qry1.Fields(1).AsString(), "Tab\tund Blanks  ");
}

TEST_P(DataModuleTest, LongValuesComeBackWhole) {
  for (int size : {255, 256, 257, 1000, 1 << 20}) {
    const std::string n = std::to_string(size);
    OpenFirst(Dialect("SELECT printf('%.*c', " + n + ", 'x') || 'E'",
                      "SELECT repeat('x', " + n + ") || 'E'",
                      "SELECT concat(repeat('x', " + n + "), 'E')"));
    std::string value = dm1_.Qry1.Fields(0).AsString();
    EXPECT_EQ(value.size(), static_cast<size_t>(size) + 1);
    EXPECT_EQ(value.find_first_not_of('x'), static_cast<size_t>(size));
  }
}

// With a column limit a value is read up to the limit and one byte more; the
// rest stays with the driver, and the next column is read as usual.
TEST_P(DataModuleTest, ColumnLimitStopsReadingALongValue) {
  struct Case {
    size_t limit;
    int size;     // of the first column, 'x' then one 'E'
    size_t read;  // bytes of it that are kept
  } cases[] = {
      {8191, 1 << 20, 8192}, {8191, 8190, 8191}, {8191, 8191, 8192},
      {8191, 300, 301},      {10, 1000, 11},     {300, 299, 300},
  };
  for (const Case& c : cases) {
    dm1_.Qry1.ColumnLimit = c.limit;
    const std::string n = std::to_string(c.size);
    OpenFirst(Dialect("SELECT printf('%.*c', " + n + ", 'x') || 'E', 'next'",
                      "SELECT repeat('x', " + n + ") || 'E', 'next'",
                      "SELECT concat(repeat('x', " + n + "), 'E'), 'next'"));
    const std::string value = dm1_.Qry1.Fields(0).AsString();
    EXPECT_EQ(value.size(), c.read) << c.limit << " " << c.size;
    EXPECT_EQ(value, (std::string(static_cast<size_t>(c.size), 'x') + "E").substr(0, c.read));
    EXPECT_EQ(dm1_.Qry1.Fields(1).AsString(), "next");
  }
}

TEST_P(DataModuleTest, BoundTextFindsIntegerKeys) {
  OpenFirst("SELECT name FROM customer WHERE kdnr = ?", {"123"});
  EXPECT_EQ(dm1_.Qry1.Fields(0).AsString(), "Meier & Soehne");
  OpenFirst("SELECT name FROM customer WHERE name = ?", {"O'Brien"});
  EXPECT_EQ(dm1_.Qry1.Fields(0).AsString(), "O'Brien");
  OpenFirst("SELECT ?", {""});
  EXPECT_EQ(dm1_.Qry1.Fields(0).AsString(), "");
}

TEST_P(DataModuleTest, OnlyTheFirstRecordIsRead) {
  OpenFirst("SELECT kdnr FROM customer ORDER BY kdnr DESC");
  EXPECT_EQ(dm1_.Qry1.Fields(0).AsString(), "128");
}

TEST_P(DataModuleTest, EmptyResultHasNoFirstRecord) {
  dm1_.KARMODINE.Open();
  dm1_.Qry1.SqlAdd("SELECT name FROM customer WHERE kdnr = 0");
  dm1_.Qry1.Open();
  EXPECT_FALSE(dm1_.Qry1.FindFirst());
  EXPECT_THROW(dm1_.Qry1.Fields(0).AsString(), DatabaseError);
}

TEST_P(DataModuleTest, StatementWithoutResultSetFailsAtOpen) {
  backend_ = TestEnv::Get().ForWriting(GetParam());
  Login(dm1_, backend_.password);
  dm1_.KARMODINE.Open();
  dm1_.Qry1.SqlAdd("UPDATE customer SET ort = ort WHERE kdnr = 0");
  try {
    dm1_.Qry1.Open();
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "Die Anweisung liefert keine Ergebnismenge");
  }
  EXPECT_FALSE(dm1_.Qry1.Active());
}

TEST_P(DataModuleTest, FaultyStatementFailsAtPrepareOrOpen) {
  dm1_.KARMODINE.Open();
  dm1_.Qry1.SqlAdd("SELECT x FROM no_such_table");
  try {
    dm1_.Qry1.Prepare();
    dm1_.Qry1.Open();
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("no_such_table"), std::string::npos) << error.what();
    EXPECT_FALSE(error.sqlstate().empty());
  }
}

// A value is bound only where the driver reads a marker: one standing in a
// literal, a quoted name or a comment is refused at Prepare, before anything
// runs. Some drivers refuse such a statement themselves (SQLite's counts the
// marker in a comment, SQLite does not); the others get our reason.
TEST_P(DataModuleTest, BoundValuesNeedMarkersTheDriverReads) {
  const std::string ours = "Die Datenbank liest die Stelle des Schluesselwerts nicht als Parameter";
  struct Case {
    std::string sql;
    std::vector<std::string> params;
    std::string counted;  // our reason's end; empty: accepted
  } cases[] = {
      {"SELECT name FROM customer WHERE name = ?", {"x"}, ""},
      {"SELECT name FROM customer WHERE name = '?'", {"x"}, "0 Parameter, gebunden ist 1 Wert"},
      {"SELECT name FROM customer WHERE \"?\" = 1", {"x"}, "0 Parameter, gebunden ist 1 Wert"},
      {"SELECT name FROM customer /* ? */ WHERE name = ?",
       {"x", "y"},
       "1 Parameter, gebunden 2 Werte"},
      {"SELECT name FROM customer WHERE name = ? OR ort = ?",
       {"x"},
       "2 Parameter, gebunden ist 1 Wert"},
  };
  dm1_.KARMODINE.Open();
  for (const Case& c : cases) {
    dm1_.Qry1.SqlClear();
    dm1_.Qry1.SqlAdd(c.sql);
    dm1_.Qry1.Params = c.params;
    try {
      dm1_.Qry1.Prepare();
      EXPECT_EQ(c.counted, "") << c.sql;
    } catch (const DatabaseError& error) {
      EXPECT_NE(c.counted, "") << c.sql << ": " << error.what();
      const std::string message = error.what();
      if (message.starts_with(ours)) {
        EXPECT_EQ(message, ours + ": sie erkennt " + c.counted);
      }
    }
  }
}

// A connection that cannot be ended is an error of its own (SQLite's driver
// refuses with a transaction open; the servers roll it back and end); the
// handles are let go either way.
TEST_P(DataModuleTest, FailedDisconnectIsAnError) {
  backend_ = TestEnv::Get().ForWriting(GetParam());
  Login(dm1_, backend_.password);
  dm1_.KARMODINE.Params[7] = "SQLPASSTHRU MODE=SHARED";  // no autocommit
  dm1_.KARMODINE.Open();
  dm1_.Qry1.SqlAdd("UPDATE customer SET ort = ort WHERE kdnr = 123");
  EXPECT_THROW(dm1_.Qry1.Open(), DatabaseError);  // no result set; the transaction stays open
  try {
    dm1_.KARMODINE.Close();
    EXPECT_NE(backend_.name, "sqlite");
  } catch (const DatabaseError& error) {
    EXPECT_EQ(backend_.name, "sqlite");
    EXPECT_EQ(error.sqlstate(), "25000");
    EXPECT_EQ(error.status(), 1);
    EXPECT_EQ(error.report(),
              "Exception bei Datenbank Disconnect\n[25000] [SQLite]incomplete transaction\n\n");
  }
  EXPECT_FALSE(dm1_.KARMODINE.Connected());
}

INSTANTIATE_TEST_SUITE_P(Backends, DataModuleTest, testing::ValuesIn(test::BackendNames()),
                         [](const auto& info) { return info.param; });

// SQLConnect takes 16-bit lengths: a longer text is refused, never cut or
// wrapped (65539 would reach the driver as 3). SQLite ignores the login, so a
// login at the limit connects.
TEST(DataModuleConnect, TextsLongerThanSQLConnectTakesAreRefused) {
  const Backend db = TestEnv::Get().Sqlite();
  struct Case {
    size_t param;
    std::string name;
    size_t length;
    std::string message;  // empty: connects
  } cases[] = {
      {1, "USER NAME=", 32767, ""},
      {16, "PASSWORD=", 32767, ""},
      {1, "USER NAME=", 32768,
       "Der Benutzername ist 32768 Zeichen lang, moeglich sind hoechstens 32767"},
      {16, "PASSWORD=", 65539,
       "Das Passwort ist 65539 Zeichen lang, moeglich sind hoechstens 32767"},
      {2, "ODBC DSN=", 40000,
       "Der Name der Datenquelle ist 40000 Zeichen lang, moeglich sind hoechstens 32767"},
  };
  for (const Case& c : cases) {
    Tdm1 dm1;
    dm1.KARMODINE.Params[1] = "USER NAME=" + db.user;
    dm1.KARMODINE.Params[2] = "ODBC DSN=" + db.dsn;
    dm1.KARMODINE.Params[16] = "PASSWORD=" + db.password;
    dm1.KARMODINE.Params[c.param] = c.name + std::string(c.length, 'u');
    try {
      dm1.KARMODINE.Open();
      EXPECT_EQ(c.message, "") << c.name << c.length;
      EXPECT_TRUE(dm1.KARMODINE.Connected());
    } catch (const ConnectError& error) {
      EXPECT_EQ(error.report(), "Exception bei Datenbank Connect\n" + c.message + "\n\n")
          << c.name << c.length;
      EXPECT_EQ(error.status(), 10);
    }
  }
}

// Results before the first with columns are passed over and counted; MariaDB
// with multiple statements on and PostgreSQL give one result per statement.
class DataModuleResults : public testing::TestWithParam<std::string> {};

TEST_P(DataModuleResults, RowCountsBeforeTheFirstResultWithColumnsArePassedOver) {
  const Backend db = TestEnv::Get().Named(GetParam());
  const std::string set = db.name == "pg" ? "SET search_path = public; " : "SET @k = 1; ";
  struct Case {
    std::string sql;
    int passed;  // -1: no result set
  } cases[] = {
      {"SELECT name FROM customer WHERE kdnr = 123", 0},
      {set + "SELECT name FROM customer WHERE kdnr = 123", 1},
      {set + set + set + "SELECT name FROM customer WHERE kdnr = 123", 3},
      {set + "UPDATE customer SET ort = ort WHERE kdnr = 0; " + set, -1},
  };
  Tdm1 dm1;
  dm1.KARMODINE.Params[1] = "USER NAME=" + db.user;
  dm1.KARMODINE.Params[2] = "ODBC DSN=" + db.dsn;
  dm1.KARMODINE.Params[16] = "PASSWORD=" + db.password;
  dm1.KARMODINE.Open();
  for (const Case& c : cases) {
    dm1.Qry1.SqlClear();
    dm1.Qry1.SqlAdd(c.sql);
    try {
      dm1.Qry1.Open();
      EXPECT_EQ(dm1.Qry1.ResultsPassedOver(), c.passed) << c.sql;
      ASSERT_TRUE(dm1.Qry1.FindFirst()) << c.sql;
      EXPECT_EQ(dm1.Qry1.Fields(0).AsString(), "Meier & Soehne") << c.sql;
    } catch (const DatabaseError& error) {
      EXPECT_EQ(c.passed, -1) << c.sql << ": " << error.what();
      EXPECT_STREQ(error.what(), "Die Anweisung liefert keine Ergebnismenge");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, DataModuleResults, testing::Values("maria_multi", "pg"),
                         [](const auto& info) { return info.param; });

// A driver's message that holds the password is withheld on every path, not
// only the login's: here SQLite, which takes any password, names it back as
// the table that a statement asks for, when preparing and when asking a
// setting (which reads the failure as no answer).
TEST(DataModuleSecret, MessagesHoldingThePasswordAreWithheldAfterConnecting) {
  const Backend db = TestEnv::Get().Named("sqlite");
  const std::string secret = "secret_table_4711";
  Tdm1 dm1;
  dm1.KARMODINE.Params[2] = "ODBC DSN=" + db.dsn;
  dm1.KARMODINE.Params[16] = "PASSWORD=" + secret;
  dm1.KARMODINE.Open();
  const std::string sql = "SELECT x FROM " + secret;
  const std::string withheld =
      "[HY000] Meldung des Treibers zurueckgehalten: sie enthaelt das "
      "Passwort";
  dm1.Qry1.SqlAdd(sql);
  try {
    dm1.Qry1.Prepare();
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_EQ(std::string(error.what()), withheld);
    EXPECT_EQ(error.sqlstate(), "HY000");
  }
  EXPECT_EQ(ReadScalarText(dm1.KARMODINE, sql), std::nullopt);
  // Another table's message is shown as the driver words it.
  dm1.Qry1.SqlClear();
  dm1.Qry1.SqlAdd("SELECT x FROM elsewhere");
  try {
    dm1.Qry1.Prepare();
    FAIL();
  } catch (const DatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("elsewhere"), std::string::npos);
  }
}

// The check describes the statement it prepared: the one that would run.
TEST(DataModuleDescribe, DescribesThePreparedStatement) {
  const Backend db = TestEnv::Get().Named("sqlite");
  Tdm1 dm1;
  dm1.KARMODINE.Params[2] = "ODBC DSN=" + db.dsn;
  dm1.KARMODINE.Open();
  dm1.Qry1.SqlAdd("SELECT kdnr, name FROM customer WHERE kdnr = ?");
  dm1.Qry1.Params = {"123"};
  EXPECT_EQ(DescribePrepared(dm1.Qry1).describeError, "Die Anweisung ist nicht vorbereitet");
  dm1.Qry1.Prepare();
  const StatementDescription description = DescribePrepared(dm1.Qry1);
  EXPECT_EQ(description.markers, std::optional<int>(1));
  ASSERT_EQ(description.columns.size(), 2u);
  EXPECT_EQ(description.columns[0].name, "kdnr");
  EXPECT_EQ(description.columns[1].name, "name");
  EXPECT_EQ(description.describeError, "");
}

// A wrong password on a server: a connect error with the server's reason.
class DataModuleLogin : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(DataModuleLogin, WrongPasswordIsAConnectErrorWithoutThePassword) {
  const auto& [name, refusal] = GetParam();
  const Backend db = TestEnv::Get().Named(name);
  Tdm1 dm1;
  const std::string wrong = "wrong-" + db.password;
  dm1.KARMODINE.Params[1] = "USER NAME=" + db.user;
  dm1.KARMODINE.Params[2] = "ODBC DSN=" + db.dsn;
  dm1.KARMODINE.Params[16] = "PASSWORD=" + wrong;
  try {
    dm1.KARMODINE.Open();
    FAIL();
  } catch (const ConnectError& error) {
    EXPECT_EQ(error.status(), 10);
    EXPECT_NE(error.report().find(refusal), std::string::npos) << error.report();
    EXPECT_EQ(error.report().find(wrong), std::string::npos);
    EXPECT_EQ(error.report().find(db.password), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, DataModuleLogin,
    testing::Values(std::pair{std::string("pg"), std::string("password authentication failed")},
                    std::pair{std::string("maria"), std::string("Access denied for user")}),
    [](const auto& info) { return info.param.first; });

}  // namespace
}  // namespace seltobat
