// One case of the generated corpus as a small text file: the data source, the
// statement's SQLnnn lines, the key value and the reference statement that
// selects what the statement must select. Failing cases are kept in
// tests/corpus/regressions/ and replayed by every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seltobat::test {

struct CorpusCase {
  std::string backend;             // TestEnv::Named
  std::vector<std::string> lines;  // SQL001, SQL002, ...
  std::string key;
  std::string reference;
  std::string note;  // where it came from, for the reader
};

// The file's text: one "name: value" line each, bytes that a line cannot
// hold as C escapes (\\, \n, \r, \t, \xHH).
std::string CaseText(const CorpusCase& c);

// Reads CaseText's format; false for a file that is not one.
bool ParseCase(const std::string& text, CorpusCase& c);

// A file name for the case that is the same for the same case.
std::string CaseFileName(const CorpusCase& c);

// The case as a failure report shows it: data source, lines, key value, reference.
std::string Listing(const CorpusCase& c);

// The seed of one data source's generator: the run's seed mixed with its name.
std::uint64_t SeedOf(const std::string& backend, std::uint64_t seed);

}  // namespace seltobat::test
