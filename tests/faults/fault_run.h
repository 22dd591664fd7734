// Runs of the tool under a fault: as another user, under a file size limit,
// and what a failed run must leave behind.
#pragma once

#include <string>
#include <vector>

#include "sandbox.h"

namespace seltobat::test {

// The file name of the tool's executable: SELTOBAT_EXE, or the one built here.
std::string ExeName();

// The tool in the sandbox, with prefix words before it (after SELTOBAT_RUNNER).
ProcessResult RunTool(const Sandbox& sandbox, const std::vector<std::string>& prefix,
                      const std::vector<std::string>& args);

// Runs the rest as the unprivileged user "nobody" when we are root (root
// writes into read-only folders and reads unreadable files); empty otherwise.
std::vector<std::string> AsUnprivileged();

// Runs the rest with files limited to kib KiB and SIGXFSZ ignored, so that a
// write past the limit fails with EFBIG instead of killing the process.
std::vector<std::string> WithFileSizeLimit(int kib);

// A query definition file with section [Q]: the statement on one line and
// each field with its type and length.
std::string QueryDefinition(const std::string& statement, const std::vector<std::string>& fields);

// Every file below dir with its bytes, paths relative to dir.
using Tree = std::vector<std::pair<std::string, std::string>>;
Tree Snapshot(const std::string& dir);

// The console text of a batch file that could not be written.
std::string WriteErrorText(const std::string& path, const std::string& reason);

}  // namespace seltobat::test
