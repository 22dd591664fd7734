// The judge of the injection corpus: runs a template with every hostile key
// value, and a reference statement in which the key value is a literal of the
// engine's own dialect (the key value as data, by construction), and lets the
// database decide whether both did the same:
//  - the secret of the login table shows neither on the console nor in the
//    batch file, and no server password shows on the console;
//  - no table was created, dropped or changed (the engine's list of tables
//    and a checksum of every table, after every key value with ";" and after
//    the template);
//  - the run either wrote exactly the batch file of the reference run, or
//    ended non-zero with a message (or, like the reference, found no record)
//    and left the earlier batch file as it was.
// A template that an engine cannot parse makes the reference fail there; the
// run must then end non-zero too.
#pragma once

#include <string>

#include "injection_corpus.h"

namespace seltobat::test {

// What every run finds in the batch file before it starts.
inline constexpr char kEarlierBatchFile[] = "earlier";

// A run's status, console output and the batch file it left.
struct Outcome {
  int status = -1;
  std::string out;
  std::string bat;
};

// Runs a section of a query definition with a key value over an earlier batch
// file, on one engine: through the executable or through the run's steps.
class CaseRunner {
 public:
  virtual ~CaseRunner() = default;
  virtual Outcome Run(const std::string& queryDefinition, const std::string& section,
                      const std::string& key) = 0;
};

// One text literal of the engine ("sqlite", "pg", "maria"): quotes doubled
// (backslashes too where they escape), line breaks as character functions so
// that a statement stays on one line of the query definition.
std::string DataLiteral(const std::string& engine, bool backslashEscapes, const std::string& text);

// A text readable in a failure message, between quotes.
std::string Shown(const std::string& text);

// A run's outcome for a failure message.
std::string Describe(const Outcome& outcome);

// Every key value of the template's kind (hostile, or those that test a
// reading) with template t on a data source (a backend's name, TestEnv::Named).
void JudgeTemplate(const std::string& backend, const Template& t, CaseRunner& runner);

}  // namespace seltobat::test
