// Bytes above 127 are read by the character set in which the text reaches the
// database: the session's, and on Windows first the ANSI code page, in which
// the driver manager reads it for a Unicode driver. Where the tool cannot
// read them as those readers do, the statement does not go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.h"

namespace seltobat {

// Why the statement (lineEnds as the query definition gives them) cannot go
// with this key value under the dialect's character set and code page
// (German, for the report); empty where it can. The dialect's settings must
// have been read where the statement or the key value holds a byte above 127.
std::string CharacterSetRefusal(std::string_view statement, const std::vector<size_t>& lineEnds,
                                std::string_view key, const Dialect& dialect);

// Whether the text holds a byte above 127.
bool HasHighByte(std::string_view text);

}  // namespace seltobat
