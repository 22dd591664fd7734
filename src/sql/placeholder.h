// Puts the key value into the statement in place of "$parm01", so that the key
// value can only ever be data as the connected database reads the statement.
// Where the tool knows the engine's reading, the key value is written in by
// that engine's own rules; elsewhere it is pasted, bound, or refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sql/dialect.h"

namespace seltobat {

struct KeyedStatement {
  std::string sql;                  // the statement as sent to the database
  std::vector<std::string> params;  // text values for its ? markers, in order
  // Set when the key value cannot go in as data: why, in German, for the
  // report; the statement is then not run.
  std::string refusal;
};

// A plain number: optional sign, digits, at most one ".". Outside a literal
// only such a key value is pasted: a word there would be read as a name or a
// keyword (a key value "kdnr" in "kdnr = $parm01" matches every row).
bool IsPlainNumber(std::string_view key);

// Whether the statement has the placeholder: its first "$parm" reads "$parm01".
bool HasPlaceholder(std::string_view statement);

// A "$parm" in any letter case that does not take the key value (only the
// first "$parm" does, and only when it reads "$parm01"): the note for it;
// empty when there is none.
std::string PlaceholderProblem(std::string_view statement);

// Only the first "$parm" counts, and only when it reads "$parm01". An empty
// key value or a plain number (optional sign, digits, at most one ".") is
// pasted, with a blank where it would join with the statement into a comment
// mark. Any other key value:
//  - with a known engine: inside a literal, escaped by that literal's own
//    rules; in code, written as a text literal of the engine; in a quoted name
//    or a comment, refused;
//  - with an engine the tool has no rules for, in a statement that every
//    database reads alike: inside a '...' literal pasted when it holds no
//    quote, backslash or NUL, else the whole literal becomes one bound
//    parameter; in code bound;
//    in any other statement refused.
// Where the placeholder cuts off an escape or a token, every key value is refused.
KeyedStatement InsertKeyValue(std::string_view statement, std::string_view key,
                              const Dialect& dialect = {});

}  // namespace seltobat
