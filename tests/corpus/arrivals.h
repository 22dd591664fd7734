// What reaches a server from one session of the judges, as the server (or,
// for SQLite, the driver's trace of what SQLite runs) records it, in the
// bytes of the session's character set: PostgreSQL's server log for a login
// of the judges' own with log_statement=all (converted back from the
// server's UTF-8), MariaDB's general log (the rows of that login's thread),
// the SQLite driver's trace file of a data source of the judges' own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "steps_runner.h"
#include "testenv.h"

namespace seltobat::test {

class Arrivals {
 public:
  virtual ~Arrivals() = default;
  // The data source with the login whose statements are recorded.
  virtual Backend Login() const = 0;
  // Learns which session the runner's connection is (after every new one).
  virtual void Attach(StepsRunner& runner) = 0;
  // Every statement text of that session recorded since the last call, in
  // the order the server received them.
  virtual std::vector<std::string> Take() = 0;
};

// For a data source of the test environment (TestEnv::Named).
std::unique_ptr<Arrivals> ArrivalsFor(const std::string& backend);

// The statements a driver sends of its own around the one it was given
// (transactions, psqlODBC's cursor), and the tool's question about the
// session's settings, taken out by a fixed rule; what is left of a text
// that the driver wrapped is the text it was given.
std::vector<std::string> Unwrapped(const std::vector<std::string>& received);

}  // namespace seltobat::test
