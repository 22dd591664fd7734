// Key value insertion. Input: the statement, a 0xFF byte, the key value.
// Properties: the statement comes back unchanged without "$parm01"; the key
// value lands in the SQL only as the documented rule allows and otherwise
// only in the bound parameter; key bytes that reach the SQL stand inside a
// literal unless the key value is a plain number; the rest of the statement
// is read the same by the database as with a harmless key value in its place.
// Literals and comments are found by a scanner of this target's own.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "query/placeholder.h"
#include "sql_contexts.h"

using seltobat::fuzz::ByteContext;
using seltobat::fuzz::Contexts;
using seltobat::fuzz::Where;

namespace {

constexpr std::string_view kPlaceholder = "$parm01";

bool PlainNumber(std::string_view key) {
  if (key.starts_with('+') || key.starts_with('-')) key.remove_prefix(1);
  size_t digits = 0, points = 0;
  for (char c : key) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

// The text of a literal's inside, '' read as one quote.
std::string LiteralText(std::string_view inside) {
  std::string text;
  for (size_t i = 0; i < inside.size(); ++i) {
    text += inside[i];
    if (inside[i] == '\'' && i + 1 < inside.size() && inside[i + 1] == '\'') ++i;
  }
  return text;
}

// Where the literal that opens at `start` ends: one past its closing quote.
size_t LiteralEnd(const std::vector<ByteContext>& contexts, size_t start) {
  size_t end = start;
  while (end < contexts.size() && contexts[end].where == Where::kLiteral &&
         contexts[end].literal == start) {
    ++end;
  }
  return end;
}

bool CommentMark(char a, char b) {
  return (a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/');
}

// Pasted as code, a blank keeps the key value from joining with the statement
// into a comment mark.
std::string ExpectedPaste(std::string_view before, std::string_view key, std::string_view after,
                          bool inLiteral) {
  std::string sql(before);
  for (std::string_view piece : {key, after}) {
    if (!inLiteral && !sql.empty() && !piece.empty() && CommentMark(sql.back(), piece.front())) {
      sql += ' ';
    }
    sql.append(piece);
  }
  return sql;
}

void CheckPasted(std::string_view before, std::string_view key, std::string_view after,
                 bool inLiteral, const std::string& sql) {
  FUZZ_CHECK(sql == ExpectedPaste(before, key, after, inLiteral));
  // Where the key value and the rest of the statement stand in the SQL sent.
  const size_t afterAt = sql.size() - after.size();
  const size_t keyAt = afterAt - key.size() - (afterAt > before.size() + key.size() ? 1 : 0);
  const auto contexts = Contexts(sql);
  bool keyOutsideLiteral = false;
  for (size_t k = 0; k < key.size(); ++k) {
    keyOutsideLiteral |= contexts[keyAt + k].where != Where::kLiteral;
  }
  FUZZ_CHECK(!keyOutsideLiteral || PlainNumber(key));

  // The rest of the statement reads as it would with a harmless key value.
  const std::string_view neutral = inLiteral ? "" : "0";
  const auto reference = Contexts(std::string(before).append(neutral).append(after));
  for (size_t k = 0; k < after.size(); ++k) {
    FUZZ_CHECK(contexts[afterAt + k].where == reference[before.size() + neutral.size() + k].where);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t separator = input.find('\xff');
  if (separator == std::string_view::npos) return 0;
  const std::string_view statement = input.substr(0, separator);
  const std::string_view key = input.substr(separator + 1);

  const seltobat::KeyedStatement result = seltobat::InsertKeyValue(statement, key);

  const size_t at = statement.find("$parm");
  if (at == std::string_view::npos || statement.substr(at, kPlaceholder.size()) != kPlaceholder) {
    FUZZ_CHECK(result.sql == statement && result.params.empty());
    return 0;
  }
  const std::string_view before = statement.substr(0, at);
  const std::string_view after = statement.substr(at + kPlaceholder.size());
  const auto contexts = Contexts(statement);
  const bool inLiteral = contexts[at].where == Where::kLiteral;

  const bool pastable =
      inLiteral ? key.find_first_of(std::string_view("'\\\0", 3)) == std::string_view::npos
                : key.empty() || PlainNumber(key);
  if (pastable) {
    FUZZ_CHECK(result.params.empty());
    CheckPasted(before, key, after, inLiteral, result.sql);
    return 0;
  }

  FUZZ_CHECK(result.params.size() == 1);
  if (!inLiteral) {
    FUZZ_CHECK(result.sql == std::string(before).append("?").append(after));
    FUZZ_CHECK(result.params[0] == key);
    return 0;
  }
  // The whole literal, quotes included, gives way to one marker.
  const size_t start = contexts[at].literal;
  const size_t end = LiteralEnd(contexts, start);
  const size_t insideEnd = contexts[end - 1].closes ? end - 1 : end;
  FUZZ_CHECK(result.sql ==
             std::string(statement.substr(0, start)).append("?").append(statement.substr(end)));
  FUZZ_CHECK(result.params[0] ==
             LiteralText(statement.substr(start + 1, at - start - 1)) + std::string(key) +
                 LiteralText(statement.substr(at + kPlaceholder.size(),
                                              insideEnd - at - kPlaceholder.size())));
  return 0;
}
