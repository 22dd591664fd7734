// One run of the tool, from the command line to the batch file.
#pragma once

#include <functional>

#include "common/run_state.h"
#include "db/data_module.h"

namespace seltobat {

// The steps in their fixed order; the first result other than 0 ends the run.
// Errors that end a run escape from here.
int RunSequence(int argc, const char* const* argv);

// What a run sets on the data module before its first step.
void PrepareDataModule(Tdm1& dm1);

// The steps of a run on the open connection, from the statement of the query
// definition to the values of the fields. A step that joins them belongs here:
// the injection corpus runs exactly these steps in its own process.
int QuerySteps(RunState& state, Tdm1& dm1);

// The one handler: runs the steps and turns an error that escaped them into
// its console report and exit status. Never 0 on a failure.
int Reported(const std::function<int()>& steps);

// The entry point: the sequence under the one handler.
int Run(int argc, const char* const* argv);

}  // namespace seltobat
