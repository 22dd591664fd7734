// The test environment that tests/env/testenv.sh sets up: ODBC data sources
// for SQLite, PostgreSQL and MariaDB. Its folder comes from SELTOBAT_TESTENV.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace seltobat::test {

// A database the tool can be pointed at: its data source, login and the
// database system name that picks the query definition file.
struct Backend {
  // "sqlite", "pg" or "maria", or a variant of one: "pg_default" (the
  // driver's default options), "pg_nonstd" (a login whose sessions have
  // standard_conforming_strings off), "maria_nbe" (NO_BACKSLASH_ESCAPES),
  // "maria_ansi" (ANSI_QUOTES), "maria_multi" (multiple statements),
  // "maria_mssql" (MSSQL: "..." and [...] names), "maria_multi_nbe"
  // (multiple statements and NO_BACKSLASH_ESCAPES); sessions in other
  // character sets: "maria_latin1", "maria_cp1250", "maria_sjis",
  // "maria_cp932", "maria_gbk", "maria_big5" (CHARSET), "pg_latin1",
  // "pg_sjis", "pg_big5", "pg_gbk" (client_encoding, ANSI driver).
  std::string name;
  std::string dsn;
  std::string user;
  std::string password;
  std::string dbSys;
};

class TestEnv {
 public:
  // Loads the environment once and points the ODBC driver manager at it.
  static const TestEnv& Get();

  const std::string& Value(const std::string& name) const;
  const std::string& dir() const { return dir_; }
  Backend Sqlite() const;
  Backend Postgres() const;
  Backend Mariadb() const;
  std::vector<Backend> Backends() const { return {Sqlite(), Postgres(), Mariadb()}; }
  // The backend of that name ("sqlite", "pg" or "maria").
  Backend Named(const std::string& name) const;
  // The same, for a test that writes: on SQLite a database file of its own,
  // since a writer on the file that the other tests read makes them wait.
  Backend ForWriting(const std::string& name) const;

 private:
  std::string dir_;
  std::map<std::string, std::string> values_;
};

// The engine of a backend: "sqlite", "pg" or "maria".
std::string EngineOf(const std::string& backendName);

// Names a backend in parameterized test names.
std::string BackendName(const Backend& backend);

// The names of all backends, for parameterized tests.
inline const std::vector<std::string>& BackendNames() {
  static const std::vector<std::string> names = {"sqlite", "pg", "maria"};
  return names;
}

// The password of every server login of the environment, to check that none
// shows in what the tool printed or wrote.
std::vector<std::string> ServerPasswords();

}  // namespace seltobat::test
