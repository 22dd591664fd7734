// Puts the key value into the statement in place of "$parm01", so that the key
// value can only ever be data: where pasting it could change the statement,
// it is sent as a bound text parameter instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seltobat {

struct KeyedStatement {
  std::string sql;                  // the statement as sent to the database
  std::vector<std::string> params;  // text values for its ? markers, in order
};

// Only the first "$parm" counts, and only when it reads "$parm01".
//  - Inside a '...' literal, a key value without ', \ and NUL is pasted; any
//    other makes the whole literal (key value in place, '' as ') one parameter.
//  - Elsewhere, an empty key value or a plain number (optional sign, digits,
//    at most one ".") is pasted, with a blank where it would join with the
//    statement into a comment mark; any other becomes a parameter.
KeyedStatement InsertKeyValue(std::string_view statement, std::string_view key);

}  // namespace seltobat
