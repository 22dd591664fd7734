/*
 * Moves the command line into the run state in two steps: ReadArgs must fill ArgList before
 * CheckArgs takes the parameters from it by position.
 */
#include "app/args.h"

#include "common/console.h"
#include "common/exit_status.h"
#include "common/text.h"

namespace seltobat {

int ReadArgs(RunState& state, int argc, const char* const* argv) {
  for (int i = 0; i < argc; ++i) {
    // A null argument becomes an empty string, so those after it keep their index.
    state.ArgList.emplace_back(argv[i] ? argv[i] : "");
    if (UpperAscii(state.ArgList.back()) == "/D") state.DebugMode = 1;
  }
  return kStatusOk;
}

int CheckArgs(RunState& state) {
  // Index 0 holds the program name, so four parameters need five entries.
  if (state.ArgList.size() < 5) {
    PrintFailure("Falsche anzahl Parameter\n\n");
    return kStatusUsage;
  }
  state.prmSec = state.ArgList[1];
  state.prmCmd = state.ArgList[2];
  state.prmIni = state.ArgList[3];
  state.P01Parm = state.ArgList[4];
  TraceValue(state, "prmSec ", state.prmSec);
  TraceValue(state, "prmCmd ", state.prmCmd);
  TraceValue(state, "prmIni ", state.prmIni);
  TraceValue(state, "P01Parm", state.P01Parm);
  return kStatusOk;
}

}  // namespace seltobat
