// The injection corpus through the executable: the templates of the plain
// statement, the key value in code and in a literal, with every hostile key
// value on every engine. The key value reaches the tool on its command line
// here; corpus/injection_steps_test.cpp runs every template in one process.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "injection_judge.h"
#include "run_fixture.h"

namespace seltobat::test {
namespace {

class ExecutableRunner : public CaseRunner {
 public:
  explicit ExecutableRunner(const Backend& backend) : backend_(backend) {
    box_.WriteCredentials(backend_);
  }

  Outcome Run(const std::string& queryDefinition, const std::string& section,
              const std::string& key) override {
    box_.WriteQueryFile(backend_.dbSys, queryDefinition);
    box_.Write("out.bat", kEarlierBatchFile);
    const ProcessResult result = box_.Run({section, "out.bat", "cred.txt", key});
    EXPECT_EQ(result.err, "");
    return {result.status, result.out, box_.Read("out.bat")};
  }

 private:
  Backend backend_;
  Sandbox box_;
};

std::vector<Template> PlainTemplates() {
  std::vector<Template> plain;
  for (const Template& t : Templates()) {
    if (t.name == "Plain_Code" || t.name == "Plain_Literal") plain.push_back(t);
  }
  return plain;
}

class Injection : public testing::TestWithParam<std::tuple<std::string, Template>> {};

TEST_P(Injection, KeyValueStaysData) {
  const std::string& engine = std::get<0>(GetParam());
  ExecutableRunner runner(TestEnv::Get().Named(engine));
  JudgeTemplate(engine, std::get<1>(GetParam()), runner);
}

INSTANTIATE_TEST_SUITE_P(Executable, Injection,
                         testing::Combine(testing::ValuesIn(BackendNames()),
                                          testing::ValuesIn(PlainTemplates())),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + "_" + std::get<0>(info.param);
                         });

}  // namespace
}  // namespace seltobat::test
