// The console report of a statement's failure.
#pragma once

#include <string>
#include <string_view>

#include "db/data_module.h"

namespace seltobat {

// "Exception bei Datenbank <operation>", the statement as sent, its bound
// values as the trace shows them, the error's text, a blank line.
std::string StatementReport(const Query& query, std::string_view operation,
                            const DatabaseError& error);

}  // namespace seltobat
