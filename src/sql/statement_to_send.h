// The statement as it goes to the database: each line comment ended at its
// line, the key value put in as data; or why it cannot go.
#pragma once

#include <string_view>
#include <vector>

#include "sql/dialect.h"
#include "sql/placeholder.h"

namespace seltobat {

// statement and lineEnds as the query definition gives them (the blank after
// each line). Where the engine is not known, every known reading must agree
// which lines end in a comment.
KeyedStatement StatementToSend(std::string_view statement, const std::vector<size_t>& lineEnds,
                               std::string_view key, const Dialect& dialect);

// Whether what is sent depends on settings of the session that were not read
// yet: a key value that is text always does, and so does a statement with a
// byte above 127 (the character set reads it); a number or no placeholder
// only where the readings under the engine's settings differ.
bool SettingsMatter(std::string_view statement, const std::vector<size_t>& lineEnds,
                    std::string_view key, const Dialect& dialect);

}  // namespace seltobat
