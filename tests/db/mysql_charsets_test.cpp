// The table of MariaDB's byte classes against the test environment's server:
// for every character set the server names, the session takes it as client
// set and the table carries it, or the server refuses it and the table does
// not; and for every byte above 127 the server's lexer answers both questions
// as the table does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "db/data_module.h"
#include "db/odbc.h"
#include "db/server_info.h"
#include "sql/mysql_charsets.h"
#include "testenv.h"

namespace seltobat {
namespace {

// The session's questions to the server, one statement each.
class Session {
 public:
  explicit Session(const test::Backend& backend) {
    auto& params = dm1_.KARMODINE.Params;
    params[1] = "USER NAME=" + backend.user;
    params[2] = "ODBC DSN=" + backend.dsn;
    params[16] = "PASSWORD=" + backend.password;
    dm1_.KARMODINE.Open();
  }

  // What the session names as client set after asking for name (the driver
  // refuses SET NAMES: the three settings that it stands for, one by one).
  std::string UseSet(const std::string& name) const {
    ReadScalarText(db(), "SET character_set_client = " + name + ", character_set_connection = " +
                             name + ", character_set_results = " + name);
    return ReadScalarText(db(), "SELECT @@character_set_client").value_or("");
  }

  // "--" before b opens a comment: the rest of the line is not read.
  bool DashEnds(unsigned char b) const {
    return LastColumn(std::string("SELECT 1 --") + static_cast<char>(b) + "x", 1) == "1";
  }

  // b stands between two tokens as white space.
  bool Blank(unsigned char b) const {
    return LastColumn(std::string("SELECT 1,") + static_cast<char>(b) + "2", 2) == "2";
  }

  // A byte above 127 and one below make one character of the set.
  bool AsciiTrails(const std::string& name) const {
    return ReadScalarText(db(),
                          "SELECT COUNT(*) > 0 FROM seq_128_to_255 l, seq_0_to_127 t WHERE "
                          "CHAR_LENGTH(CONVERT(UNHEX(CONCAT(HEX(l.seq), HEX(t.seq))) USING " +
                              name + ")) = 1") == "1";
  }

  std::vector<std::string> SetNames() const {
    std::vector<std::string> names;
    const std::string list =
        ReadScalarText(db(),
                       "SELECT GROUP_CONCAT(character_set_name ORDER BY 1 SEPARATOR ' ') "
                       "FROM information_schema.character_sets")
            .value_or("");
    for (size_t start = 0; start < list.size();) {
      const size_t end = std::min(list.find(' ', start), list.size());
      names.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    return names;
  }

 private:
  const Database& db() const { return dm1_.KARMODINE; }

  // The last column of the first row when sql gives exactly `columns`
  // columns; "" otherwise. Plain calls: most probes fail, and a failure needs
  // no message here (reading each one would double the test's time).
  std::string LastColumn(std::string sql, SQLSMALLINT columns) const {
    const odbc::Handle stmt(SQL_HANDLE_STMT, db().handle());
    SQLSMALLINT count = 0;
    char value[8] = "";
    SQLLEN got = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                    static_cast<SQLINTEGER>(sql.size()))) &&
        SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &count)) && count == columns &&
        SQL_SUCCEEDED(SQLFetch(stmt.get())) &&
        SQL_SUCCEEDED(SQLGetData(stmt.get(), static_cast<SQLUSMALLINT>(columns), SQL_C_CHAR, value,
                                 sizeof value, &got))) {
      return value;
    }
    return "";
  }

  Tdm1 dm1_;
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

TEST(MysqlCharsets, TableAgreesWithServer_maria) {
  const Session session(test::TestEnv::Get().Named("maria"));
  const std::vector<std::string> names = session.SetNames();
  ASSERT_GT(names.size(), 30u);
  std::string differences;
  int carried = 0;
  for (const std::string& name : names) {
    const MysqlCharset* set = FindMysqlCharset(name);
    if (session.UseSet(name) != name) {
      if (set) differences += name + ": refused as client set, but carried\n";
      continue;
    }
    if (!set) {
      differences += name + ": taken as client set, but not carried\n";
      continue;
    }
    ++carried;
    if (session.AsciiTrails(name) != set->asciiTrails) {
      differences += name + ": ASCII trails: server " + YesNo(!set->asciiTrails) + ", table " +
                     YesNo(set->asciiTrails) + "\n";
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const bool dash = session.DashEnds(byte), blank = session.Blank(byte);
      if (dash != set->DashEnds(byte) || blank != set->Blank(byte)) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%s %02X: server dash end %s, blank %s; table dash end %s, blank %s\n",
                      name.c_str(), b, YesNo(dash), YesNo(blank), YesNo(set->DashEnds(byte)),
                      YesNo(set->Blank(byte)));
        differences += line;
      }
    }
  }
  EXPECT_EQ(differences, "") << carried
                             << " sets carried and taken; where the server and the "
                                "table differ, measure again: scripts/measure-mysql-charsets.sh";
  // MariaDB 10.11 reads "utf8" as utf8mb3, as the table's alias does.
  EXPECT_EQ(session.UseSet("utf8"), FindMysqlCharset("utf8")->name);
}

}  // namespace
}  // namespace seltobat
