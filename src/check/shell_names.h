// Variables that the batch file's readers rely on (the table of output
// forms names them): a field of that name, set by the batch file, replaces
// the job's own.
#pragma once

#include <string>

namespace seltobat {

// The note for a field name (upper case, as the tool reads it) that replaces
// such a variable, naming the readers that rely on it; empty for any other.
std::string ReservedNameNote(size_t index, const std::string& name);

}  // namespace seltobat
