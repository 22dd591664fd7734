/*
 * Loads name and value pairs from testenv.env and builds the Backend descriptions from them. Get
 * does the loading on its first call and also sets the ODBC variables, so it has to run before
 * anything that should find the data sources, child processes included. The backend methods look
 * names up through Value, which throws on a missing one, so a gap in the file shows up as an error
 * naming the entry.
 */
#include "testenv.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace seltobat::test {

const TestEnv& TestEnv::Get() {
  // Initialised once, even with several threads; if the lambda throws, the next call tries again.
  static const TestEnv env = [] {
    TestEnv loaded;
    const char* dir = std::getenv("SELTOBAT_TESTENV");
    if (!dir || !*dir) throw std::runtime_error("SELTOBAT_TESTENV is not set");
    loaded.dir_ = dir;
    std::ifstream file(loaded.dir_ + "/testenv.env");
    if (!file) throw std::runtime_error("no test environment in " + loaded.dir_);
    for (std::string line; std::getline(file, line);) {
      // Splits at the first '=', so "A=b=c" stores "b=c" under "A". Lines without '=' are skipped,
      // and a repeated name keeps its last value.
      size_t equals = line.find('=');
      if (equals != std::string::npos)
        loaded.values_[line.substr(0, equals)] = line.substr(equals + 1);
    }
    // The final 1 overwrites a value inherited from the caller's environment.
    setenv("ODBCSYSINI", loaded.Value("ODBCSYSINI").c_str(), 1);
    setenv("ODBCINI", loaded.Value("ODBCINI").c_str(), 1);
    return loaded;
  }();
  return env;
}

const std::string& TestEnv::Value(const std::string& name) const {
  auto found = values_.find(name);
  if (found == values_.end()) throw std::runtime_error("test environment lacks " + name);
  return found->second;
}

Backend TestEnv::Sqlite() const {
  // Only the data source comes from the file; the login is fixed.
  return {"sqlite", Value("SQLITE_DSN"), "demo", "unused", "SQLITE"};
}

Backend TestEnv::Postgres() const {
  return {"pg", Value("PG_DSN"), Value("PG_USER"), Value("PG_PASSWORD"), "PG"};
}

Backend TestEnv::Mariadb() const {
  return {"maria", Value("MARIA_DSN"), Value("MARIA_USER"), Value("MARIA_PASSWORD"), "MARIADB"};
}

Backend TestEnv::Named(const std::string& name) const {
  if (name == "sqlite") return Sqlite();
  if (name == "pg") return Postgres();
  if (name == "maria") return Mariadb();
  if (name == "pg_default")
    return {name, Value("PG_DEFAULT_DSN"), Value("PG_USER"), Value("PG_PASSWORD"), "PG"};
  if (name == "pg_nonstd") {
    return {name, Value("PG_DSN"), Value("PG_NONSTD_USER"), Value("PG_NONSTD_PASSWORD"), "PG"};
  }
  for (const char* set : {"latin1", "sjis", "big5", "gbk"}) {
    if (name == std::string("pg_") + set) {
      std::string key = std::string("PG_") + set + "_DSN";
      // "pg_sjis" leads to "PG_sjis_DSN" and here to "PG_SJIS_DSN". The cast matters because
      // toupper is undefined for negative char values.
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return {name, Value(key), Value("PG_USER"), Value("PG_PASSWORD"), "PG"};
    }
  }
  for (const char* variant : {"nbe", "ansi", "multi", "mssql", "multi_nbe", "latin1", "cp1250",
                              "sjis", "cp932", "gbk", "big5"}) {
    std::string key = std::string("MARIA_") + variant + "_DSN";
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The whole name is compared, so "maria_multi_nbe" does not stop at "multi", whatever the
    // order of the list.
    if (name == std::string("maria_") + variant) {
      return {name, Value(key), Value("MARIA_USER"), Value("MARIA_PASSWORD"), "MARIADB"};
    }
  }
  throw std::runtime_error("no backend named " + name);
}

Backend TestEnv::ForWriting(const std::string& name) const {
  Backend backend = Named(name);
  // Only the data source changes; backends other than "sqlite" come back as Named gives them.
  if (name == "sqlite") backend.dsn = Value("SQLITE_SCRATCH_DSN");
  return backend;
}

std::vector<std::string> ServerPasswords() {
  const TestEnv& env = TestEnv::Get();
  return {env.Value("PG_PASSWORD"), env.Value("PG_NONSTD_PASSWORD"), env.Value("MARIA_PASSWORD")};
}

std::string BackendName(const Backend& backend) { return backend.name; }

std::string EngineOf(const std::string& backendName) {
  // "maria_multi_nbe" gives "maria"; without an underscore find returns npos and substr keeps the
  // whole name.
  return backendName.substr(0, backendName.find('_'));
}

}  // namespace seltobat::test
