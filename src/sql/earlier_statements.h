// A text may hold several statements. Where the server reads them one after
// the other, an earlier one can change the settings by which it reads the
// statement that holds the key value (SET sql_mode, set_config(...)).
#pragma once

#include <string_view>

#include "sql/sql_lexer.h"

namespace seltobat {

// Whether every statement before the one that holds `at` only reads: it
// starts with SELECT or WITH and calls no function (a word right before an
// opening parenthesis that is no keyword of a query). Empty statements count
// as reading.
bool EarlierStatementsOnlyRead(const SqlReader& reader, std::string_view sql, size_t at);

// Whether the text holds more than one statement as the reader reads it:
// something other than blanks and comments after a ";" in code.
bool SeveralStatements(const SqlReader& reader, std::string_view sql);

}  // namespace seltobat
