// Puts the key value into the statement in place of "$parm01", so that the key
// value can only ever be data: where pasting it could change the statement,
// or where databases might read its place differently, it is sent as a bound
// text parameter instead, and the driver confirms the marker (see Query).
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
//  - An empty key value or a plain number (optional sign, digits, at most one
//    ".") reads alike in a literal and in code: it is pasted, with a blank
//    where it would join with the statement into a comment mark.
//  - Inside a '...' literal, any other key value without ', \ and NUL is
//    pasted when every database reads the text before it alike; otherwise the
//    whole literal (with a prefix such as N or E, key value in place, '' as ')
//    becomes one parameter.
//  - Anywhere else, any other key value becomes a parameter.
KeyedStatement InsertKeyValue(std::string_view statement, std::string_view key);

}  // namespace seltobat
