// The command line: SECTION BATFILE CREDFILE KEY, and /D anywhere for the trace.
#pragma once

#include "common/run_state.h"

namespace seltobat {

// Takes every argument into ArgList and switches the trace on for "/D". Always 0.
int ReadArgs(RunState& state, int argc, const char* const* argv);
// Fills the four parameters; 99 with banner, message and usage text when too few.
int CheckArgs(RunState& state);

}  // namespace seltobat
