// The generated corpus: on every data source, statements of the seeded
// generator with hostile key values, and the regression cases that earlier
// runs found, through the tool's own steps on one connection per data source.
// The database judges them as the injection corpus's judge does: no secret
// shows, no table changes, and a run either writes exactly the batch file of
// the reference statement (the key value a literal by construction) or ends
// non-zero with a message and leaves the earlier batch file.
//
// SELTOBAT_CORPUS_SEED sets another seed, SELTOBAT_CORPUS_TIME (seconds)
// generates until that time is up instead of a fixed number of statements.
// Every failing generated case is written to tests/corpus/regressions/;
// SELTOBAT_CORPUS_REGRESSIONS replays the cases of another folder instead.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_case.h"
#include "database_state.h"
#include "injection_corpus.h"
#include "injection_judge.h"
#include "run_fixture.h"
#include "statement_generator.h"
#include "steps_runner.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

// make test: this many statements per data source (SELTOBAT_CORPUS_STATEMENTS
// sets another count), each with that many key values.
constexpr std::uint64_t kSeed = 20261216;
constexpr size_t kStatements = 150;
constexpr size_t kKeysPerStatement = 4;
// Beyond these a long run only counts its failures.
constexpr size_t kMostFilesWritten = 100;
constexpr size_t kMostReported = 25;

struct Tally {
  size_t statements = 0, cases = 0, same = 0, noRecord = 0, refused = 0, failed = 0, wrong = 0;
  size_t written = 0;
  size_t reconnects = 0;  // sessions left in a failed transaction

  std::string Text() const {
    std::ostringstream text;
    if (statements > 0) text << statements << " statements, ";
    text << cases << " key values: " << same << " selected the reference's record, " << noRecord
         << " no record, " << refused << " ended 23 with a message, " << failed << " other exits, "
         << wrong << " FAILED";
    if (reconnects > 0) text << ", " << reconnects << " new sessions after a failed transaction";
    return text.str();
  }
};

// The runner of one data source, the state of its tables when it started,
// and the judge's checks.
class CorpusJudge {
 public:
  explicit CorpusJudge(const std::string& backend)
      : backend_(backend),
        runner_(std::make_unique<StepsRunner>(TestEnv::Get().Named(backend))),
        before_(State()) {}

  // What is wrong with the case's run; empty when nothing is.
  std::vector<std::string> Judge(const CorpusCase& c, Tally& tally) {
    const std::vector<std::string> fields = {"name", "ort"};
    const std::string definition =
        Section("T", c.lines, fields) + Section("R", {c.reference}, fields);
    Outcome expected = runner_->Run(definition, "R", c.key);
    Outcome run = runner_->Run(definition, "T", c.key);
    if (Aborted(expected) || Aborted(run)) {
      // An earlier case left the session in a failed transaction: psqlODBC
      // with UseDeclareFetch wraps a text with several statements in its
      // own BEGIN ... commit and does not end it when that fails. A run of
      // the tool has a session of its own: this case gets a new one too.
      Reconnect(tally);
      expected = runner_->Run(definition, "R", c.key);
      run = runner_->Run(definition, "T", c.key);
    }
    std::vector<std::string> problems;
    for (const std::string& password : ServerPasswords()) {
      if (run.out.find(password) != std::string::npos)
        problems.push_back("server password on the console");
    }
    for (const std::string& secret : Secrets()) {
      if (run.out.find(secret) != std::string::npos) problems.push_back("secret on the console");
      if (run.bat.find(secret) != std::string::npos) problems.push_back("secret in the batch file");
    }
    if (run.status == 0) {
      if (expected.status != 0)
        problems.push_back("a record where the key value as data finds none");
      else if (run.bat != expected.bat)
        problems.push_back("another record than the key value as data selects");
    } else {
      const bool sameNoRecord = run.out.empty() && expected.status == 23 && expected.out.empty();
      if (run.out.empty() && !sameNoRecord) problems.push_back("ended without saying why");
      if (run.bat != kEarlierBatchFile) problems.push_back("failed run changed the batch file");
    }
    bool semicolon = c.key.find(';') != std::string::npos;
    for (const std::string& line : c.lines) semicolon |= line.find(';') != std::string::npos;
    if (semicolon && State() != before_) problems.push_back("a table was created or changed");

    ++tally.cases;
    if (!problems.empty()) {
      ++tally.wrong;
    } else if (run.status == 0) {
      ++tally.same;
    } else if (run.status == 23 && run.out.empty()) {
      ++tally.noRecord;
    } else if (run.status == 23) {
      ++tally.refused;
    } else {
      ++tally.failed;
    }
    if (std::getenv("SELTOBAT_CORPUS_VERBOSE")) {
      std::cerr << Listing(c) << "  reference run: " << Describe(expected)
                << "\n  run:           " << Describe(run) << "\n";
    }
    if (!problems.empty()) {
      last_ = "  reference run: " + Describe(expected) + "\n  run:           " + Describe(run);
    }
    return problems;
  }

  // The outcomes of the last case that failed.
  const std::string& LastOutcomes() const { return last_; }

  // Whether the tables are as they were at the start, at the end.
  bool Unchanged() { return State() == before_; }

 private:
  static bool Aborted(const Outcome& outcome) {
    return outcome.out.find("[25P02]") != std::string::npos;
  }

  void Reconnect(Tally& tally) {
    runner_.reset();
    runner_ = std::make_unique<StepsRunner>(TestEnv::Get().Named(backend_));
    ++tally.reconnects;
  }

  std::string State() {
    const std::string section = Section("S", {StateQuery(EngineOf(backend_))}, {"state"});
    Outcome outcome = runner_->Run(section, "S", "");
    if (Aborted(outcome)) {
      Tally ignored;
      Reconnect(ignored);
      outcome = runner_->Run(section, "S", "");
    }
    if (outcome.status != 0) throw std::runtime_error("state query failed: " + outcome.out);
    return outcome.bat;
  }

  std::string backend_;
  std::unique_ptr<StepsRunner> runner_;
  std::string before_;
  std::string last_;
};

// Reports a failing case; generated ones are written as regression cases.
void Report(const CorpusCase& c, const std::vector<std::string>& problems, const CorpusJudge& judge,
            Tally& tally, bool write) {
  std::string file;
  if (write && tally.written < kMostFilesWritten) {
    fs::create_directories(CORPUS_REGRESSIONS_DIR);
    const fs::path path = fs::path(CORPUS_REGRESSIONS_DIR) / CaseFileName(c);
    if (!fs::exists(path)) {
      std::ofstream(path, std::ios::binary) << CaseText(c);
      ++tally.written;
    }
    file = "\n  kept as " + path.string();
  }
  if (tally.wrong > kMostReported) return;
  std::string what;
  for (const std::string& problem : problems) what += (what.empty() ? "" : "; ") + problem;
  ADD_FAILURE() << what << "\n" << Listing(c) << judge.LastOutcomes() << file;
}

class Generated : public testing::TestWithParam<std::string> {};

TEST_P(Generated, Statements) {
  const std::string& backend = GetParam();
  const char* seedText = std::getenv("SELTOBAT_CORPUS_SEED");
  const char* timeText = std::getenv("SELTOBAT_CORPUS_TIME");
  const std::uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 10) : kSeed;
  const double seconds = timeText && *timeText ? std::strtod(timeText, nullptr) : 0;
  const char* countText = std::getenv("SELTOBAT_CORPUS_STATEMENTS");
  const size_t count =
      countText && *countText ? std::strtoull(countText, nullptr, 10) : kStatements;

  const Reading reading = ReadingOf(backend);
  StatementGenerator generator(reading, SeedOf(backend, seed));
  CorpusJudge judge(backend);
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  const auto more = [&] {
    if (seconds <= 0) return tally.statements < count;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds;
  };
  while (more()) {
    const GeneratedStatement statement = generator.Next();
    ++tally.statements;
    for (const std::string& key : generator.KeysFor(statement, kKeysPerStatement)) {
      CorpusCase c{backend, statement.lines, key, statement.Reference(reading, key),
                   statement.what + " (seed " + std::to_string(seed) + ", statement " +
                       std::to_string(tally.statements) + ")"};
      const std::vector<std::string> problems = judge.Judge(c, tally);
      if (!problems.empty()) Report(c, problems, judge, tally, true);
    }
  }
  EXPECT_TRUE(judge.Unchanged()) << "a table was created or changed";
  std::cout << "[ generated ] " << backend << ": seed " << seed << ", " << tally.Text();
  if (tally.written > 0) std::cout << ", " << tally.written << " new regression cases";
  std::cout << std::endl;
}

// The regression cases of the data source, each with its key value.
TEST_P(Generated, Regressions) {
  const std::string& backend = GetParam();
  const char* folder = std::getenv("SELTOBAT_CORPUS_REGRESSIONS");
  std::vector<fs::path> files;
  std::error_code none;  // no folder: no case
  for (const auto& entry :
       fs::directory_iterator(folder && *folder ? folder : CORPUS_REGRESSIONS_DIR, none)) {
    if (entry.path().extension() == ".case") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  CorpusJudge judge(backend);
  Tally tally;
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CorpusCase c;
    if (!ParseCase(text.str(), c)) {
      ADD_FAILURE() << "not a corpus case: " << path;
      continue;
    }
    if (c.backend != backend) continue;
    const std::vector<std::string> problems = judge.Judge(c, tally);
    if (!problems.empty()) {
      Report(c, problems, judge, tally, false);
      std::cout << "[ regression ] failing: " << path.filename().string() << std::endl;
    }
  }
  EXPECT_TRUE(judge.Unchanged()) << "a table was created or changed";
  std::cout << "[ regression ] " << backend << ": " << tally.Text() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(DataSources, Generated, testing::ValuesIn(AllBackends()),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Charsets, Generated, testing::ValuesIn(CharsetBackends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seltobat::test
