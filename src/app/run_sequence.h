// One run of the tool, from the command line to the batch file.
#pragma once

namespace seltobat {

// The steps in their fixed order; the first result other than 0 ends the run.
// Errors that end a run escape from here.
int RunSequence(int argc, const char* const* argv);

// The entry point's one handler: runs the sequence and turns an error that
// escaped it into its console report and exit status. Never 0 on a failure.
int Run(int argc, const char* const* argv);

}  // namespace seltobat
