// Key value insertion. Input: the statement, a 0xFF byte, the key value.
// Properties, for an engine without rules: the statement comes back unchanged
// without "$parm01"; a text key value is refused only where the statement
// holds what some database reads otherwise; a number
// (or an empty key value) is always pasted, never joining the statement into a
// comment mark under any database's reading; any other key value reaches the
// SQL only inside one literal under every database's reading (dialect_readers.h)
// and otherwise only as the one bound parameter; text into a literal whose
// statement before it is plainly read alike is pasted, not bound; a bound
// literal gives way to one marker, prefix included. For each known engine
// (MariaDB by default, with NO_BACKSLASH_ESCAPES and with ANSI_QUOTES,
// PostgreSQL with and without standard strings, SQLite), nothing is bound and
// a text key value reads, under that engine's reader, as a literal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "dialect_readers.h"
#include "sql/placeholder.h"
#include "sql_contexts.h"

using seltobat::fuzz::ByteContext;
using seltobat::fuzz::Contexts;
using seltobat::fuzz::Dialects;
using seltobat::fuzz::Read;
using seltobat::fuzz::ReadAs;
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

bool Letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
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

// Where the literal whose quote stands at `quote` begins: before a word glued
// to the quote that some database reads as part of the literal, each by its
// own rules (its reader's tokens, and its list of introducers).
size_t PrefixStart(std::string_view sql, size_t quote) {
  size_t start = quote;
  for (const auto& dialect : Dialects()) {
    const auto bytes = ReadAs(dialect, sql);
    size_t token = bytes[quote].read == Read::kLiteral ? bytes[quote].token : quote;
    for (size_t i = quote; i > 0 && (Letter(sql[i - 1]) || sql[i - 1] == '&'); --i) {
      if (seltobat::fuzz::IntroducedQuote(dialect, sql, i - 1) == quote) token = i - 1;
    }
    bool word = true;
    for (size_t k = token; k < quote; ++k) word = word && (Letter(sql[k]) || sql[k] == '&');
    if (word && token < start) start = token;
  }
  return start;
}

// A sufficient sign that every database reads `before` as standard SQL does:
// none of the bytes and marks that any of them reads otherwise.
bool PlainlyAlike(std::string_view before) {
  if (before.find_first_of("\\$`[#\r") != std::string_view::npos) return false;
  if (before.find("--") != std::string_view::npos) return false;
  if (before.find("/*") != std::string_view::npos) return false;
  // SQLite's variables @name(...) and :name(...) hold any byte but a blank.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] != '@' && before[i] != ':') continue;
    size_t k = i + 1;
    while (k < before.size() && (Letter(before[k]) || before[k] == ':' || before[k] == '$' ||
                                 static_cast<unsigned char>(before[k]) >= 0x80)) {
      ++k;
    }
    if (k > i + 1 && k < before.size() && before[k] == '(') return false;
  }
  const auto contexts = Contexts(before);
  for (size_t i = 1; i < before.size(); ++i) {
    const bool opens = contexts[i].where == Where::kLiteral && contexts[i].literal == i;
    if (opens && (Letter(before[i - 1]) || before[i - 1] == '&')) return false;
  }
  return true;
}

// A pasted key value: where it stands in the SQL, and what every database makes of it.
void CheckPasted(std::string_view before, std::string_view key, std::string_view after, bool number,
                 const std::string& sql) {
  FUZZ_CHECK(sql.size() >= before.size() + after.size());
  FUZZ_CHECK(sql.starts_with(before) && sql.ends_with(after));
  const std::string_view middle =
      std::string_view(sql).substr(before.size(), sql.size() - before.size() - after.size());
  // Only a number (or an empty key value) is kept apart from its neighbours,
  // by a blank, and only next to a comment mark.
  size_t keyAt = before.size();
  std::string_view rest = middle;
  if (number && rest.size() > key.size() && rest.starts_with(' ')) {
    FUZZ_CHECK(!before.empty() && (before.back() == '-' || before.back() == '*' ||
                                   before.back() == '/' || before.ends_with("/*M")));
    ++keyAt;
    rest.remove_prefix(1);
  }
  FUZZ_CHECK(rest.substr(0, key.size()) == key);
  rest.remove_prefix(key.size());
  FUZZ_CHECK(rest.empty() || (number && rest == " "));

  if (!number) {
    // Text: inside the literal that opened before it, for every database.
    for (const auto& dialect : Dialects()) {
      size_t refused = std::string_view::npos;
      const auto bytes = ReadAs(dialect, sql, &refused);
      if (refused < keyAt) continue;  // nothing of it runs
      for (size_t k = 0; k < key.size(); ++k) {
        if (bytes[keyAt + k].read == Read::kUnread) break;
        FUZZ_CHECK(bytes[keyAt + k].read == Read::kLiteral);
        FUZZ_CHECK(bytes[keyAt + k].token == bytes[keyAt].token && bytes[keyAt].token < keyAt);
      }
    }
    return;
  }
  // A number reads alike anywhere. Under no reading may it join with the
  // statement into a comment mark that swallows what follows, where "0" in its
  // place would not: a comment that begins at the paste and runs into the rest.
  // (Quotes that a paste brings together, as "-" and "$t$" into a PostgreSQL
  // dollar quote, are the statement's own text meeting; they are not looked at.)
  const std::string reference = std::string(before).append("0").append(after);
  const size_t afterAt = sql.size() - after.size();
  const size_t joinFrom = before.size() >= 2 ? before.size() - 2 : 0;
  for (const auto& dialect : Dialects()) {
    const auto bytes = ReadAs(dialect, sql);
    const auto neutral = ReadAs(dialect, reference);
    for (size_t k = 0; k < after.size(); ++k) {
      const auto& byte = bytes[afterAt + k];
      if (byte.read == Read::kComment && byte.token >= joinFrom && byte.token <= afterAt) {
        FUZZ_CHECK(neutral[before.size() + 1 + k].read == Read::kComment);
      }
    }
  }
  // Under the standard reading the rest reads exactly as with "0".
  const auto contexts = Contexts(sql);
  const auto standard = Contexts(reference);
  for (size_t k = 0; k < after.size(); ++k) {
    if (standard[before.size() + 1 + k].where == Where::kComment) continue;
    FUZZ_CHECK(contexts[afterAt + k].where != Where::kComment);
  }
}

// The tool's reading of a known engine beside the fuzz reader of its dialect.
struct Engine {
  const char* reader;
  seltobat::Dialect dialect;
};

const std::vector<Engine>& Engines() {
  static const std::vector<Engine> engines = {
      {"mysql", seltobat::DialectOf("MariaDB", std::string("STRICT_TRANS_TABLES"))},
      {"mysql_nbe",
       seltobat::DialectOf("MariaDB", std::string("STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES"))},
      {"mysql_ansi",
       seltobat::DialectOf("MariaDB", std::string("STRICT_TRANS_TABLES,ANSI_QUOTES"))},
      {"mysql_mssql",
       seltobat::DialectOf("MariaDB",
                           std::string("PIPES_AS_CONCAT,ANSI_QUOTES,IGNORE_SPACE,MSSQL,"
                                       "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS"),
                           "10.11.000019")},
      {"postgres", seltobat::DialectOf("PostgreSQL", std::string("on"))},
      {"postgres_nonstandard", seltobat::DialectOf("PostgreSQL", std::string("off"))},
      {"sqlite", seltobat::DialectOf("SQLite", std::nullopt)},
  };
  return engines;
}

// With a known engine, nothing is bound; what goes in for a text key value is
// read by that engine's reader as one literal that holds nothing but it (in
// code) or as part of the literal that opened before it; a number or an empty
// key value obeys the rules of pasting.
void CheckEngine(std::string_view statement, size_t at, std::string_view key, bool number,
                 const Engine& engine) {
  const seltobat::KeyedStatement result = seltobat::InsertKeyValue(statement, key, engine.dialect);
  FUZZ_CHECK(result.params.empty());
  if (!result.refusal.empty()) {
    FUZZ_CHECK(result.sql == statement);
    return;
  }
  const std::string_view before = statement.substr(0, at);
  const std::string_view after = statement.substr(at + kPlaceholder.size());
  const std::string& sql = result.sql;
  FUZZ_CHECK(sql.size() >= before.size() + after.size());
  FUZZ_CHECK(sql.starts_with(before) && sql.ends_with(after));
  if (number) return;
  const seltobat::fuzz::Dialect* reader = nullptr;
  for (const auto& d : Dialects()) {
    if (std::string_view(d.name) == engine.reader) reader = &d;
  }
  FUZZ_CHECK(reader != nullptr);
  size_t refused = std::string_view::npos;
  const auto bytes = ReadAs(*reader, sql, &refused);
  // A token the server refuses before what went in: nothing of that runs. A
  // NUL byte before it: the driver does not send it.
  if (refused < before.size()) return;
  if (before.size() < sql.size() && bytes[before.size()].read == Read::kUnread) return;
  // The statement as read with a neutral byte in the placeholder's place: the
  // placeholder's own "$" is not the statement's.
  const auto original = ReadAs(*reader, std::string(before).append("0").append(after));
  size_t from = before.size();
  size_t to = sql.size() - after.size();
  if (original[at].read == Read::kLiteral) {
    // Inside the literal that opened before the placeholder.
    for (size_t k = from; k < to && bytes[k].read != Read::kUnread; ++k) {
      FUZZ_CHECK(bytes[k].read == Read::kLiteral && bytes[k].token == original[at].token);
    }
    return;
  }
  // In code: one literal of its own (PostgreSQL's with its E), blanks around it.
  while (from < to && sql[from] == ' ') ++from;
  while (to > from && sql[to - 1] == ' ') --to;
  if (from < to && sql[from] == 'E') ++from;
  FUZZ_CHECK(from < to && sql[from] == '\'');
  for (size_t k = from; k < to && bytes[k].read != Read::kUnread; ++k) {
    FUZZ_CHECK(bytes[k].read == Read::kLiteral && bytes[k].token == bytes[from].token);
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
  const bool number = key.empty() || PlainNumber(key);
  // What the tool pastes into a literal: nothing a driver may act on either.
  const bool safeText =
      key.find_first_of(std::string_view("'\\\0{}?;", 7)) == std::string_view::npos;

  for (const Engine& engine : Engines()) CheckEngine(statement, at, key, number, engine);

  // An engine without rules: a text key value in a statement that some
  // database reads otherwise is refused, and nothing else is.
  if (!result.refusal.empty()) {
    FUZZ_CHECK(result.sql == statement && result.params.empty() && !number);
    FUZZ_CHECK(!PlainlyAlike(std::string(before).append("0").append(after)));
    return 0;
  }

  // A number is always pasted; so is an empty key value, unless the statement
  // around it would join into a comment mark that no blank can keep apart.
  if (number && !(key.empty() && before.ends_with("--"))) FUZZ_CHECK(result.params.empty());
  if (inLiteral && safeText && PlainlyAlike(before)) FUZZ_CHECK(result.params.empty());
  if (result.params.empty()) {
    FUZZ_CHECK(number || (inLiteral && safeText));
    CheckPasted(before, key, after, number, result.sql);
    return 0;
  }

  FUZZ_CHECK(result.params.size() == 1);
  if (!inLiteral || (key.empty() && before.ends_with("--"))) {
    FUZZ_CHECK(result.sql == std::string(before).append("?").append(after));
    FUZZ_CHECK(result.params[0] == key);
    return 0;
  }
  // The whole literal, quotes and prefix included, gives way to one marker.
  const size_t start = contexts[at].literal;
  const size_t end = LiteralEnd(contexts, start);
  const size_t insideEnd = contexts[end - 1].closes ? end - 1 : end;
  FUZZ_CHECK(result.sql == std::string(statement.substr(0, PrefixStart(statement, start)))
                               .append("?")
                               .append(statement.substr(end)));
  const std::string_view head = statement.substr(start + 1, at - start - 1);
  const std::string_view tail =
      statement.substr(at + kPlaceholder.size(), insideEnd - at - kPlaceholder.size());
  const size_t prefix = PrefixStart(statement, start);
  // Oracle's q'[...]': the text between the delimiters, as it stands.
  const char open = head.empty() ? '\0' : head[0];
  const char close = open == '['   ? ']'
                     : open == '{' ? '}'
                     : open == '(' ? ')'
                     : open == '<' ? '>'
                                   : open;
  const bool oracleQuote = prefix < start &&
                           (statement[start - 1] == 'q' || statement[start - 1] == 'Q') &&
                           !head.empty() && !tail.empty() && tail.back() == close;
  if (oracleQuote) {
    FUZZ_CHECK(result.params[0] == std::string(head.substr(1)) + std::string(key) +
                                       std::string(tail.substr(0, tail.size() - 1)));
  } else {
    FUZZ_CHECK(result.params[0] == LiteralText(head) + std::string(key) + LiteralText(tail));
  }
  return 0;
}
