// The whole injection corpus, every template with every key value of its kind
// on every data source it is meant for, in a few processes: each case runs the steps that a run of
// the tool takes from the query definition to the batch file (the same functions, under the same
// handler), on one connection per data source that stays open. The reference statement and the
// table checks run on the same connection.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "injection_judge.h"
#include "steps_runner.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

// One runner per data source for the whole process.
StepsRunner& RunnerOf(const std::string& backend) {
  static std::map<std::string, std::unique_ptr<StepsRunner>> runners;
  std::unique_ptr<StepsRunner>& runner = runners[backend];
  if (!runner) runner = std::make_unique<StepsRunner>(TestEnv::Get().Named(backend));
  return *runner;
}

class Injection : public testing::TestWithParam<std::tuple<std::string, Template>> {};

TEST_P(Injection, KeyValueStaysData) {
  const std::string& backend = std::get<0>(GetParam());
  JudgeTemplate(backend, std::get<1>(GetParam()), RunnerOf(backend));
}

std::string CaseName(const testing::TestParamInfo<std::tuple<std::string, Template>>& info) {
  return std::get<1>(info.param).name + "_" + std::get<0>(info.param);
}

// Every template on every engine's default data source.
INSTANTIATE_TEST_SUITE_P(Corpus, Injection,
                         testing::Combine(testing::ValuesIn(BackendNames()),
                                          testing::ValuesIn(Templates())),
                         CaseName);

// The templates that the data source's settings read differently.
INSTANTIATE_TEST_SUITE_P(Settings, Injection,
                         testing::Combine(testing::ValuesIn(VariantBackends()),
                                          testing::ValuesIn(SettingTemplates())),
                         CaseName);

// The templates of the readings, on every data source.
INSTANTIATE_TEST_SUITE_P(Reading, Injection,
                         testing::Combine(testing::ValuesIn(AllBackends()),
                                          testing::ValuesIn(ReadingTemplates())),
                         CaseName);

// ... and on the sessions in other character sets.
INSTANTIATE_TEST_SUITE_P(Charsets, Injection,
                         testing::Combine(testing::ValuesIn(CharsetBackends()),
                                          testing::ValuesIn(ReadingTemplates())),
                         CaseName);

}  // namespace
}  // namespace seltobat::test
