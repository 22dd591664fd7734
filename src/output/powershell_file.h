// The PowerShell form of the batch file: UTF-8 with a byte order mark, and one
// [Environment]::SetEnvironmentVariable('NAME', 'value', 'Process') line per
// field, every line ended by CR LF.
#pragma once

#include <string>

#include "common/run_state.h"

namespace seltobat {

// .NET refuses a name or value of 32767 UTF-16 code units or more (its limit
// counts the terminating zero).
constexpr size_t kMaxPowerShellValue = 32766;

// The whole content for UTF-8 values, or BatchLineError for a field that
// cannot be written.
std::string PowerShellFileContent(const StringList& names, const StringList& values);

// The message with which PowerShellFileContent refuses field k (from 0) for its
// name alone; empty when SetEnvironmentVariable takes the name.
std::string PowerShellNameProblem(size_t k, const std::string& name);

}  // namespace seltobat
