// The code page in which cmd will read the batch file.
#pragma once

#include <string>

#include "common/run_state.h"
#include "output/batch_encoding.h"

namespace seltobat {

// On Windows the console's output code page (cmd decodes batch lines with it,
// and chcp sets it), or the OEM code page where there is no console; the
// section's CODEPAGE is not read there. Elsewhere the section's CODEPAGE, and
// without it Any. BatchLineError (11) for a code page the encoder cannot read.
BatchCodePage ReaderCodePage(const RunState& state);

// Whether the section's CODEPAGE is read on this system (where no console
// says how cmd reads the file).
bool CodePageKeyRead();

// The message with which ReaderCodePage refuses a CODEPAGE value; empty for
// one it reads.
std::string CodePageProblem(const std::string& codePage);

}  // namespace seltobat
