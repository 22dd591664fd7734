// Where the engine is not known, the statement is read by every reader in
// the table, engines the tool cannot run included: the key value goes in as
// text only where they all read it alike.
#pragma once

#include <string_view>

namespace seltobat {

struct CautiousPlace {
  // Every reader reads the text before the placeholder alike and puts the
  // placeholder in the same kind of place: code, a comment, or between quotes
  // (a literal to some, a quoted name to others: both hold its bytes).
  bool placeAlike = false;
  // ... and the whole statement, with a number in the placeholder's place;
  // no literal has a word glued to its quote (to an engine the tool does not
  // know, any word may be a prefix such as N, E, X, _utf8 or q).
  bool textAlike = false;
  bool inLiteral = false;                      // where placeAlike: in a '...' literal
  size_t literalStart = 0;                     // its opening quote
  size_t literalEnd = std::string_view::npos;  // its closing quote; npos: it never closes
};

// The placeholder stands at `at` and is `length` bytes long.
CautiousPlace ReadCautiously(std::string_view statement, size_t at, size_t length);

}  // namespace seltobat
