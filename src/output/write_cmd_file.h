// Writes the batch file: "@echo off" and one "set NAME=value" line per field,
// every line ended by CR LF.
#pragma once

#include <string>

#include "common/run_error.h"
#include "common/run_state.h"
#include "output/batch_encoding.h"

namespace seltobat {

// A field whose set line the command interpreter could not take as it stands.
class BatchLineError : public RunError {
 public:
  explicit BatchLineError(const std::string& message)
      : RunError(kStatusBadDefinition, message,
                 "Fehler beim Erstellen der Batchdatei\n" + message + "\n\n") {}
};

// The whole content for a reader in codePage, or BatchLineError for a field
// that cannot be written.
std::string BatchFileContent(const StringList& names, const StringList& values,
                             const BatchCodePage& codePage);

// Replaces the file named by prmCmd whole; WriteError leaves an earlier one as it was.
void WriteCmdFile(const RunState& state);

}  // namespace seltobat
