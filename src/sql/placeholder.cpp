#include "sql/placeholder.h"

#include "common/byte_classes.h"
#include "common/text.h"
#include "sql/cautious_reading.h"
#include "sql/driver_pass.h"
#include "sql/earlier_statements.h"
#include "sql/key_place.h"
#include "sql/readers.h"
#include "sql/refusal_reasons.h"

namespace seltobat {
namespace {

constexpr std::string_view kPlaceholder = "$parm01";

}  // namespace

bool IsPlainNumber(std::string_view key) {
  if (!key.empty() && (key.front() == '+' || key.front() == '-')) key.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (char c : key) {
    if (IsAsciiDigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

namespace {

// Two characters that a database reads as the start or end of a comment.
bool FormsCommentMark(char a, char b) {
  return (a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/');
}

// Whether a blank must go between two pieces of statement that the paste
// brings together, so that they do not join into a comment mark: "0-$parm01-1"
// with an empty key value, "-$parm01" with "-1", "/*$parm01!" (MySQL runs what
// stands in /*! */). After "--" a blank would itself make a comment to MySQL.
bool NeedsBlank(std::string_view sql, std::string_view piece) {
  if (sql.empty() || piece.empty() || sql.ends_with("--")) return false;
  return FormsCommentMark(sql.back(), piece.front()) ||
         (sql.ends_with("/*") && (piece.starts_with('!') || piece.starts_with("M!"))) ||
         (sql.ends_with("/*M") && piece.starts_with('!'));
}

// "--" right before a blank, or before a dash and a blank, is a comment to
// MySQL: with nothing in between, "--" and such a rest of the statement would
// become one, and no blank can keep them apart.
bool JoinsIntoComment(std::string_view before, std::string_view after) {
  if (!before.ends_with("--") || after.empty()) return false;
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  return blank(after[0]) || (after[0] == '-' && after.size() > 1 && blank(after[1]));
}

// The key value in place of the placeholder, kept apart by a blank from the
// statement around it where they would otherwise join into a comment mark.
std::string PasteAsCode(std::string_view before, std::string_view key, std::string_view after) {
  std::string sql(before);
  for (std::string_view piece : {key, after}) {
    if (NeedsBlank(sql, piece)) sql += ' ';
    sql.append(piece);
  }
  return sql;
}

std::string Unescaped(std::string_view literalText) {
  std::string text;
  for (size_t i = 0; i < literalText.size(); ++i) {
    text += literalText[i];
    if (literalText[i] == '\'' && i + 1 < literalText.size() && literalText[i + 1] == '\'') ++i;
  }
  return text;
}

// The '...' literal open at the placeholder, key value included, as one
// parameter; `end` is its closing quote (npos: it runs to the end).
KeyedStatement BindLiteral(std::string_view statement, size_t literalStart, size_t end, size_t at,
                           std::string_view key) {
  if (end == std::string_view::npos) end = statement.size();
  std::string_view head = statement.substr(literalStart + 1, at - literalStart - 1);
  std::string_view tail =
      statement.substr(at + kPlaceholder.size(), end - at - kPlaceholder.size());
  std::string value = Unescaped(head).append(key).append(Unescaped(tail));
  std::string sql(statement.substr(0, literalStart));
  sql.append("?");
  if (end < statement.size()) sql.append(statement.substr(end + 1));
  return {std::move(sql), {std::move(value)}, {}};
}

// The key value inside a literal of the given quote, escaped as that literal
// reads: the quote doubled, and the backslash too where it escapes.
std::string Escaped(std::string_view key, char quote, bool backslashEscapes) {
  std::string text;
  for (char c : key) {
    if (c == quote || (backslashEscapes && c == '\\')) text += c;
    text += c;
  }
  return text;
}

bool GluesToLiteral(char c) {
  return IsNameByte(static_cast<unsigned char>(c)) || c == '$' || c == '&' || c == '\'' ||
         c == '"' || c == '`' || c == ']' || static_cast<unsigned char>(c) >= 0x80;
}

// The key value in code as a text literal of the engine, written as its
// reader's row says, set apart by blanks from words and quotes that would
// glue to it.
std::string TextInCode(std::string_view before, std::string_view key, std::string_view after,
                       const Dialect& dialect) {
  std::string sql(before);
  if (!before.empty() && GluesToLiteral(before.back())) sql += ' ';
  const SqlReader reader = EngineReader(dialect);
  sql.append(reader.codeLiteralPrefix).append("'");
  sql.append(Escaped(key, '\'', reader.codeLiteralEscapes)).append("'");
  if (!after.empty() && GluesToLiteral(after.front())) sql += ' ';
  sql.append(after);
  return sql;
}

KeyedStatement Refused(std::string_view statement, std::string reason) {
  return {std::string(statement), {}, std::move(reason)};
}

// The key value written into a statement: where it begins and ends.
struct Placed {
  KeyedStatement keyed;
  size_t begin = 0;
  size_t end = 0;
  Place place = Place::kCode;  // as the engine reads it
};

Placed Written(std::string sql, size_t begin, size_t afterSize, Place place) {
  const size_t end = sql.size() - afterSize;
  return {{std::move(sql), {}, {}}, begin, end, place};
}

// The key value in a statement that a known engine reads as the reader does.
Placed PlaceForEngine(std::string_view statement, size_t at, std::string_view key,
                      const Dialect& dialect) {
  const std::string_view before = statement.substr(0, at);
  const std::string_view after = statement.substr(at + kPlaceholder.size());
  const KeyPlace place = ReadKeyPlace(dialect, statement, at);
  const bool number = key.empty() || IsPlainNumber(key);
  const auto refused = [&](std::string reason) {
    return Placed{Refused(statement, std::move(reason)), at, at, place.place};
  };
  if (!place.refuseAny.empty()) return refused(place.refuseAny);
  if (!number && !place.refuseText.empty()) return refused(place.refuseText);
  if (!number && !dialect.unknownSetting.empty()) return refused(dialect.unknownSetting);
  if (place.place == Place::kLiteral && place.quote == '$') {
    // Nothing escapes in $tag$...$tag$: the key value goes in as it is,
    // unless the literal would then end elsewhere.
    const std::string& tag = place.dollarTag;
    const std::string text = std::string(statement.substr(place.bodyStart, at - place.bodyStart))
                                 .append(key)
                                 .append(after);
    const size_t close = after.find(tag);
    const size_t expected = close == std::string_view::npos
                                ? std::string::npos
                                : at - place.bodyStart + key.size() + close;
    if (text.find(tag) != expected) return refused(reasons::kDollarEnd);
    return Written(std::string(before).append(key).append(after), at, after.size(), place.place);
  }
  if (place.place == Place::kLiteral) {
    return Written(
        std::string(before).append(Escaped(key, place.quote, place.backslashEscapes)).append(after),
        at, after.size(), place.place);
  }
  if (!number)
    return Written(TextInCode(before, key, after, dialect), at, after.size(), place.place);
  // An empty key value that would join "--" with a blank into a comment to
  // MySQL is written as the empty text.
  if (place.place == Place::kCode && key.empty() && JoinsIntoComment(before, after)) {
    return Written(TextInCode(before, key, after, dialect), at, after.size(), place.place);
  }
  return Written(PasteAsCode(before, key, after), at, after.size(), place.place);
}

KeyedStatement InsertForEngine(std::string_view statement, size_t at, std::string_view key,
                               const Dialect& dialect) {
  Placed placed = PlaceForEngine(statement, at, key, dialect);
  if (!placed.keyed.refusal.empty()) return std::move(placed.keyed);
  if (std::string dropped = DriverDropsKeyRefusal(DriverReaders(dialect),
                                                  {placed.keyed.sql, placed.begin, placed.end});
      !dropped.empty()) {
    return Refused(statement, std::move(dropped));
  }
  if (key.empty()) return std::move(placed.keyed);
  const bool number = IsPlainNumber(key);
  // A number in a comment of the engine's means nothing, whatever a driver does with it.
  if (number && placed.place == Place::kComment) return std::move(placed.keyed);
  if (!number && !EarlierStatementsOnlyRead(EngineReader(dialect), statement, at)) {
    return Refused(statement, reasons::kEarlierStatement);
  }
  // The drivers' passes, against the same statement with a key value that
  // moves nothing, written the same way.
  const Placed neutral = PlaceForEngine(statement, at, number ? "0" : "a", dialect);
  std::string refusal =
      DriverPassRefusal(DriverReaders(dialect), {placed.keyed.sql, placed.begin, placed.end},
                        {neutral.keyed.sql, neutral.begin, neutral.end});
  if (!refusal.empty()) return Refused(statement, std::move(refusal));
  return std::move(placed.keyed);
}

}  // namespace

bool HasPlaceholder(std::string_view statement) {
  const size_t at = statement.find("$parm");
  return at != std::string_view::npos && statement.substr(at, kPlaceholder.size()) == kPlaceholder;
}

std::string PlaceholderProblem(std::string_view statement) {
  size_t placeholder = statement.find("$parm");
  if (!HasPlaceholder(statement)) placeholder = std::string_view::npos;
  const std::string lower = LowerAscii(statement);
  for (size_t at = lower.find("$parm"); at != std::string::npos; at = lower.find("$parm", at + 1)) {
    if (at == placeholder) continue;
    return reasons::StrayPlaceholder(statement.substr(at, kPlaceholder.size()));
  }
  return {};
}

KeyedStatement InsertKeyValue(std::string_view statement, std::string_view key,
                              const Dialect& dialect) {
  if (!HasPlaceholder(statement)) return {std::string(statement), {}, {}};
  const size_t at = statement.find("$parm");
  if (dialect.engine != Engine::kUnknown) return InsertForEngine(statement, at, key, dialect);

  const std::string_view before = statement.substr(0, at);
  const std::string_view after = statement.substr(at + kPlaceholder.size());
  const CautiousPlace place = ReadCautiously(statement, at, kPlaceholder.size());
  const bool inLiteral = place.inLiteral;
  const auto pasted = [&] {
    return KeyedStatement{std::string(before).append(key).append(after), {}, {}};
  };
  const auto boundHere = [&] {
    return KeyedStatement{std::string(before).append("?").append(after), {std::string(key)}, {}};
  };

  if (key.empty() || IsPlainNumber(key)) {
    // In a literal that every database reads as one, the text is the key value's.
    if (inLiteral) return pasted();
    // An empty key value that would join the statement into a comment is
    // bound instead, where the driver decides what its place is.
    if (key.empty() && JoinsIntoComment(before, after)) return boundHere();
    return {PasteAsCode(before, key, after), {}, {}};
  }
  // Text only where every database reads the whole statement alike: the
  // placeholder's place, and the end of a literal that is bound.
  if (!place.textAlike) {
    return Refused(statement, reasons::UnknownReadingText(dialect.unknownWhy));
  }
  if (inLiteral) {
    // Pasted only where no driver's pass could act on it: a driver the tool
    // does not know may read ODBC escapes, markers and separators anywhere.
    const bool safeText =
        key.find_first_of(std::string_view("'\\\0{}?;", 7)) == std::string_view::npos;
    if (safeText) return pasted();
    return BindLiteral(statement, place.literalStart, place.literalEnd, at, key);
  }
  return boundHere();
}

}  // namespace seltobat
