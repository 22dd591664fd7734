// Load: 50 runs at once against PostgreSQL.
//  - All writing the same batch file: every run ends with 0, and the file is,
//    whenever a reader looks while they run, one whole batch file of one run
//    (or the earlier one). Each run's file is about 60 KB, written in many
//    pieces, so a torn or half-written file would show.
//  - Each writing a file of its own: every file is its run's.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fault_run.h"

namespace seltobat::test {
namespace {

constexpr int kRuns = 50;
constexpr int kColumns = 12;
constexpr int kRepeat = 1000;  // each column: the run's name this many times

std::string RunName(int run) { return (run < 10 ? "run0" : "run") + std::to_string(run); }

// The key value comes back in every column, so each run's file is its own.
std::string QueryFile() {
  std::string statement = "SELECT r AS run";
  std::vector<std::string> fields = {"RUN"};
  for (int c = 1; c <= kColumns; ++c) {
    statement += ", repeat(r, " + std::to_string(kRepeat) + ") AS c" + std::to_string(c);
    fields.push_back("C" + std::to_string(c));
  }
  statement += " FROM (SELECT CAST('$parm01' AS text) AS r) AS s";
  return QueryDefinition(statement, fields);
}

std::string Expected(int run) {
  std::string content = "@echo off\r\nset RUN=" + RunName(run) + "\r\n";
  std::string column;
  for (int k = 0; k < kRepeat; ++k) column += RunName(run);
  for (int c = 1; c <= kColumns; ++c) {
    content += "set C" + std::to_string(c) + "=" + column + "\r\n";
  }
  return content;
}

class LoadTest : public testing::Test {
 protected:
  void SetUp() override {
    backend_ = TestEnv::Get().Postgres();
    sandbox_.WriteCredentials(backend_);
    sandbox_.WriteQueryFile(backend_.dbSys, QueryFile());
  }

  // Starts every run at once; target(run) names its batch file.
  template <typename Target>
  std::vector<ProcessResult> RunAll(Target target) {
    std::vector<ProcessResult> results(kRuns);
    std::vector<std::thread> threads;
    for (int run = 0; run < kRuns; ++run) {
      threads.emplace_back([&, run] {
        results[run] = RunTool(sandbox_, {}, {"Q", target(run), "cred.txt", RunName(run)});
      });
    }
    for (std::thread& thread : threads) thread.join();
    return results;
  }

  void ExpectAllOk(const std::vector<ProcessResult>& results) {
    for (int run = 0; run < kRuns; ++run) {
      EXPECT_EQ(results[run].status, 0) << RunName(run) << ": " << results[run].out;
      EXPECT_EQ(results[run].out, "") << RunName(run);
      EXPECT_EQ(results[run].err, "") << RunName(run);
    }
  }

  Backend backend_;
  Sandbox sandbox_;
};

TEST_F(LoadTest, SameBatchFileIsAlwaysOneWholeFile) {
  const std::string earlier = "@echo off\r\nset RUN=earlier\r\n";
  sandbox_.Write("out.bat", earlier);
  std::set<std::string> whole = {earlier};
  for (int run = 0; run < kRuns; ++run) whole.insert(Expected(run));

  std::atomic<bool> done = false;
  std::atomic<long> looks = 0, torn = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string seen = sandbox_.Read("out.bat");
      ++looks;
      if (!whole.count(seen)) ++torn;
    }
  });
  const auto results = RunAll([](int) { return std::string("out.bat"); });
  done = true;
  reader.join();

  ExpectAllOk(results);
  EXPECT_EQ(torn, 0) << "of " << looks << " looks";
  EXPECT_GT(looks, 0);
  EXPECT_TRUE(whole.count(sandbox_.Read("out.bat")));
  // The tool, its two input files and the batch file: no temporary file left.
  EXPECT_EQ(sandbox_.Files().size(), 4u);
}

TEST_F(LoadTest, DifferentBatchFilesAreEachTheirRuns) {
  const auto results = RunAll([](int run) { return RunName(run) + ".bat"; });

  ExpectAllOk(results);
  for (int run = 0; run < kRuns; ++run) {
    EXPECT_EQ(sandbox_.Read(RunName(run) + ".bat"), Expected(run)) << RunName(run);
  }
  EXPECT_EQ(sandbox_.Files().size(), 3u + kRuns);
}

}  // namespace
}  // namespace seltobat::test
