// The test environment that tests/env/testenv.sh sets up: ODBC data sources
// for SQLite and PostgreSQL. Its folder comes from SELTOBAT_TESTENV.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace seltobat::test {

// A database the tool can be pointed at: its data source, login and the
// database system name that picks the query definition file.
struct Backend {
  std::string name;  // "sqlite" or "pg"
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
  std::vector<Backend> Backends() const { return {Sqlite(), Postgres()}; }

 private:
  std::string dir_;
  std::map<std::string, std::string> values_;
};

// Names a backend in parameterized test names.
std::string BackendName(const Backend& backend);

}  // namespace seltobat::test
