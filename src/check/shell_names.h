// Variables that cmd or the POSIX shell rely on: a field of that name, set
// by the batch file, replaces the job's own.
#pragma once

#include <string>

namespace seltobat {

// The note for a field name (upper case, as the tool reads it) that replaces
// such a variable, naming the forms in which it does; empty for any other.
std::string ReservedNameNote(size_t index, const std::string& name);

}  // namespace seltobat
