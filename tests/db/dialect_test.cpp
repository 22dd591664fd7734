// What each data source of the test environment says about its reading, as
// the tool learns it once per run.
#include <gtest/gtest.h>

#include <string>

#include "db/data_module.h"
#include "db/driver_info.h"
#include "db/server_info.h"
#include "query/learn_dialect.h"
#include "sql/dialect.h"
#include "testenv.h"

namespace seltobat {
namespace {

// Compares what LearnDialect reports for a data source with a row of expected values, once per row
// of the list at the end. SetUp only fills in the connection parameters; the test body opens the
// connection itself, because it first checks the answers of a closed one. The same open connection
// then serves the checks of ReadScalarText.
struct Expected {
  const char* backend;
  Engine engine;
  // The rows below fill these by position, so a changed order would compile and silently swap
  // expectations.
  bool standardStrings, backslashEscapes, ansiQuotes;
};

class DialectTest : public testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    const test::Backend backend = test::TestEnv::Get().Named(GetParam().backend);
    auto& params = dm1_.KARMODINE.Params;
    params[1] = "USER NAME=" + backend.user;
    params[2] = "ODBC DSN=" + backend.dsn;
    params[16] = "PASSWORD=" + backend.password;
  }
  Tdm1 dm1_;
};

TEST_P(DialectTest, LearnsEngineAndSettings) {
  const Expected& e = GetParam();
  EXPECT_EQ(odbc::InfoText(dm1_.KARMODINE.handle(), SQL_DBMS_NAME), "");  // not connected
  // Must stay before Open: without a connection the engine has to come out as unknown.
  EXPECT_EQ(LearnDialect(dm1_.KARMODINE).engine, Engine::kUnknown);
  dm1_.KARMODINE.Open();
  const Dialect dialect = LearnDialect(dm1_.KARMODINE);
  EXPECT_EQ(dialect.engine, e.engine) << dialect.dbmsName << ": " << dialect.unknownWhy;
  EXPECT_EQ(dialect.standardStrings, e.standardStrings);
  EXPECT_EQ(dialect.backslashEscapes, e.backslashEscapes);
  EXPECT_EQ(dialect.ansiQuotes, e.ansiQuotes);
  EXPECT_EQ(ReadScalarText(dm1_.KARMODINE, "SELECT name FROM customer WHERE kdnr = 124"),
            "O'Brien");
  EXPECT_EQ(ReadScalarText(dm1_.KARMODINE, "SELECT note FROM customer WHERE kdnr = 123"),
            std::nullopt);  // NULL
  // A failing statement gives nullopt just as NULL does, and so does the query without a row
  // below: the result alone does not tell them apart.
  EXPECT_EQ(ReadScalarText(dm1_.KARMODINE, "SELECT x FROM no_such_table"), std::nullopt);
  EXPECT_EQ(ReadScalarText(dm1_.KARMODINE, "SELECT name FROM customer WHERE kdnr = 0"),
            std::nullopt);
  // A value longer than one piece comes back whole.
  const std::string repeat = e.engine == Engine::kSqlite
                                 ? "SELECT substr(hex(zeroblob(300)), 1, 600)"
                                 : "SELECT repeat('0', 600)";
  // In SQLite, hex writes two digits per byte, so 300 zero bytes give the 600 zeros.
  EXPECT_EQ(ReadScalarText(dm1_.KARMODINE, repeat), std::string(600, '0'));
}

// Sources of one engine differ in their settings: maria expects backslash escapes, maria_nbe none,
// so an answer derived from the engine alone would fail. The backend's name becomes the test's
// suffix and must be unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    DataSources, DialectTest,
    testing::Values(Expected{"sqlite", Engine::kSqlite, true, false, false},
                    Expected{"pg", Engine::kPostgres, true, false, false},
                    Expected{"pg_default", Engine::kPostgres, true, false, false},
                    Expected{"pg_nonstd", Engine::kPostgres, false, false, false},
                    Expected{"maria", Engine::kMysql, true, true, false},
                    Expected{"maria_nbe", Engine::kMysql, true, false, false},
                    Expected{"maria_ansi", Engine::kMysql, true, true, true},
                    Expected{"maria_multi", Engine::kMysql, true, true, false}),
    [](const auto& info) { return std::string(info.param.backend); });

}  // namespace
}  // namespace seltobat
