// Values read as Unicode, made ready for the file's reader.
#pragma once

#include <string>

#include "common/run_state.h"

namespace seltobat {

// The values as read with UnicodeText (UTF-8): BatchLineError (11) for a
// surrogate without its partner, which no reader can be given, and for bytes
// that are not UTF-8 (a driver's own bytes, see Query::UnicodeText). With
// toReaderCodePage (the cmd form with UNICODE=1), each value then goes into
// the bytes of the code page that the batch file is read in, which must be
// known (on Linux: CODEPAGE); BatchLineError (11) names a character that code
// page does not have. A zero byte ends a value, as in the file.
void PrepareUnicodeValues(RunState& state, bool toReaderCodePage);

// The message with which PrepareUnicodeValues refuses the section's
// UNICODE=1 for want of the reader's code page (on Linux: no CODEPAGE); empty
// where the section gives one or does not ask for Unicode.
std::string UnicodeCodePageProblem(const RunState& state);

}  // namespace seltobat
