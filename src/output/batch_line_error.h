// The error with which a field ends the run when the batch file cannot hold it.
#pragma once

#include <string>

#include "common/run_error.h"

namespace seltobat {

// A field that the file's reader (cmd, PowerShell or a POSIX shell) could not
// take as it stands.
class BatchLineError : public RunError {
 public:
  explicit BatchLineError(const std::string& message)
      : RunError(kStatusBadDefinition, message,
                 "Fehler beim Erstellen der Batchdatei\n" + message + "\n\n") {}
};

// Throws BatchLineError for a problem that is not empty.
inline void ThrowIfProblem(const std::string& problem) {
  if (!problem.empty()) throw BatchLineError(problem);
}

}  // namespace seltobat
