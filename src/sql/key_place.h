// Where the key value's placeholder stands as the connected engine reads the
// statement (its row of the readers' table under the session's settings): in
// code, in a literal (and which kind), in a quoted name or in a comment, and
// what may go there. Only the text before the placeholder is read: the bytes
// after it are the key value's until it is written in.
#pragma once

#include <string>
#include <string_view>

#include "sql/dialect.h"

namespace seltobat {

enum class Place { kCode, kLiteral, kName, kComment };

struct KeyPlace {
  Place place = Place::kCode;
  // A literal: its quote (' or "), or '$' for PostgreSQL's $tag$...$tag$.
  char quote = '\'';
  bool backslashEscapes = false;  // the literal reads \ as an escape
  std::string dollarTag;          // the delimiter of a dollar-quoted literal
  size_t bodyStart = 0;           // where a dollar-quoted literal's text begins
  // Set where no key value can go in as data (German, for the report): an
  // escape that the placeholder cuts off, a construct the rules do not cover.
  std::string refuseAny;
  // Set where only an empty key value or a number can go in: quoted names,
  // comments, bit and hex literals.
  std::string refuseText;
};

// The place at `at` under the dialect; its engine must be known.
KeyPlace ReadKeyPlace(const Dialect& dialect, std::string_view sql, size_t at);

}  // namespace seltobat
