// Writes the batch file: "@echo off" and one "set NAME=value" line per field,
// every line ended by CR LF; or, by the file's name, its PowerShell or POSIX
// shell form (output_form.h).
#pragma once

#include <string>

#include "common/run_state.h"
#include "output/batch_encoding.h"
#include "output/batch_line_error.h"

namespace seltobat {

// The whole content for a reader in codePage, or BatchLineError for a field
// that cannot be written.
std::string BatchFileContent(const StringList& names, const StringList& values,
                             const BatchCodePage& codePage);

// The message with which BatchFileContent refuses field k (from 0) for its
// name alone, whatever its value: a name that set cannot take, a byte the
// reader in codePage joins with the next, a line too long even with an empty
// value. Empty when the name can stand in a set line.
std::string NameProblem(size_t k, const std::string& name, const BatchCodePage& codePage);

// Replaces the file named by prmCmd whole, in the form its name asks for;
// WriteError leaves an earlier one as it was.
void WriteCmdFile(const RunState& state);

}  // namespace seltobat
