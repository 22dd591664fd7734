// Console texts. Everything goes to standard output, byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "common/run_state.h"

namespace seltobat {

void Print(std::string_view text);
// Printed only while the trace is on.
void Trace(const RunState& state, std::string_view text);
// "  <name> = '<value>'\n"; callers pad the name to the width of its group.
std::string ValueLine(std::string_view paddedName, std::string_view value);
// The value line, printed only while the trace is on.
void TraceValue(const RunState& state, std::string_view paddedName, std::string_view value);
// "  >>>>> <heading> <<<<<\n  '<statement>'\n"
void TraceStatement(const RunState& state, std::string_view heading, std::string_view statement);

void PrintHeader();
void PrintUsage();
// Banner, message, usage text: the report of a failed argument or credentials check.
void PrintFailure(std::string_view message);

}  // namespace seltobat
