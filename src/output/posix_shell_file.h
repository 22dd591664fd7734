// The POSIX shell form of the batch file: one export NAME='value' line per
// field, every line ended by LF, for a job that sources it with sh or bash.
#pragma once

#include <string>

#include "common/run_state.h"

namespace seltobat {

// Linux passes no environment string ("NAME=value") of more bytes to a
// program: with a longer one exported, every command the job runs after
// sourcing the file would fail ("Argument list too long").
constexpr size_t kMaxPosixEnvironmentString = 131071;

// The whole content for UTF-8 values, or BatchLineError for a field that
// cannot be written.
std::string PosixShellFileContent(const StringList& names, const StringList& values);

// The message with which PosixShellFileContent refuses field k (from 0) for
// its name alone: not a shell name, or one that sh or bash keep for themselves.
// Empty when export sets it in both.
std::string PosixShellNameProblem(size_t k, const std::string& name);

}  // namespace seltobat
