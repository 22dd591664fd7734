// Drivers read the statement before the server does, with scanners of their
// own, and act on what they take for code: ODBC escapes in braces, parameter
// markers, statement separators. The key value as
// written into the text must be left alone by every such pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sql/sql_lexer.h"

namespace seltobat {

// A statement with the key value written into it at [begin, end).
struct WrittenKey {
  std::string_view sql;
  size_t begin = 0;
  size_t end = 0;
};

// Why a driver's pass would not leave the key value as written alone (German,
// for the report); empty where every pass leaves it alone. `neutral` is the
// same statement with a key value that cannot move anything ("a" written the
// same way): every byte after the key value must read under each pass as it
// does there, and no byte of the key value may be code that the pass acts on.
std::string DriverPassRefusal(const std::vector<SqlReader>& passes, const WrittenKey& keyed,
                              const WrittenKey& neutral);

// Why a driver's pass would take the key value's place away with the comment
// it stands in (German, for the report): what arrives would not be what was
// sent, whatever the key value, numbers and the empty one included. Empty
// where no pass does.
std::string DriverDropsKeyRefusal(const std::vector<SqlReader>& passes, const WrittenKey& keyed);

// Why a driver's pass would change the statement's own text where the engine
// reads it otherwise (German, for the report): a character that it acts on
// where the engine reads a literal, a name or a comment. Empty where none does.
std::string DriverStatementRefusal(const SqlReader& engine, const std::vector<SqlReader>& passes,
                                   std::string_view sql);

}  // namespace seltobat
