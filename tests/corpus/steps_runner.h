// Runs query definitions through the steps that a run of the tool takes from
// the query definition to the batch file (the same functions, under the same
// handler), on one connection per data source that stays open.
#pragma once

#include <string>

#include "common/run_state.h"
#include "db/data_module.h"
#include "injection_judge.h"
#include "testenv.h"

namespace seltobat::test {

class StepsRunner : public CaseRunner {
 public:
  // Connects through the login step, from a credentials file of its own.
  explicit StepsRunner(const Backend& backend);
  ~StepsRunner() override;
  StepsRunner(const StepsRunner&) = delete;
  StepsRunner& operator=(const StepsRunner&) = delete;

  // Writes the query definition and kEarlierBatchFile, runs the section with
  // the key value (without the pause after a refused key value) and returns
  // what the console and the batch file got.
  Outcome Run(const std::string& queryDefinition, const std::string& section,
              const std::string& key) override;

  // The statement text that the last Run put together to send (also where it
  // then refused to send it).
  const std::string& Sent() const { return sent_; }

 private:
  std::string dir_;
  RunState login_;  // what the login step read
  Tdm1 dm1_;
  std::string sent_;
};

}  // namespace seltobat::test
