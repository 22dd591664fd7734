#include "query/placeholder.h"

namespace seltobat {
namespace {

constexpr std::string_view kPlaceholder = "$parm01";

enum class Context { kCode, kLiteral, kQuotedName, kLineComment, kBlockComment };

struct Position {
  Context context = Context::kCode;
  size_t literalStart = 0;  // the opening quote, when inside a literal
};

// The lexical context at offset `at`, scanning from the start of the statement.
// Where databases differ, the scan takes the reading that can never put the key
// value into a literal that the database reads as code: a -- comment ends at a
// line feed only, and /* */ comments nest.
Position ContextAt(std::string_view sql, size_t at) {
  Position position;
  int depth = 0;  // of nested block comments
  for (size_t i = 0; i < at; ++i) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    switch (position.context) {
      case Context::kCode:
        if (c == '\'') {
          position = {Context::kLiteral, i};
        } else if (c == '"') {
          position.context = Context::kQuotedName;
        } else if (c == '-' && next == '-') {
          position.context = Context::kLineComment;
          ++i;
        } else if (c == '/' && next == '*') {
          position.context = Context::kBlockComment;
          depth = 1;
          ++i;
        }
        break;
      case Context::kLiteral:
        if (c == '\'') {
          if (next == '\'') {
            ++i;  // '' stands for one quote inside the literal
          } else {
            position.context = Context::kCode;
          }
        }
        break;
      case Context::kQuotedName:
        if (c == '"') position.context = Context::kCode;
        break;
      case Context::kLineComment:
        if (c == '\n') position.context = Context::kCode;
        break;
      case Context::kBlockComment:
        if (c == '/' && next == '*') {
          ++depth;
          ++i;
        } else if (c == '*' && next == '/') {
          if (--depth == 0) position.context = Context::kCode;
          ++i;
        }
        break;
    }
  }
  return position;
}

// The closing quote of the literal that is open at `from`; npos when it never closes.
size_t LiteralEnd(std::string_view sql, size_t from) {
  for (size_t i = from; i < sql.size(); ++i) {
    if (sql[i] != '\'') continue;
    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
      ++i;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

// Outside a literal only a number is pasted: a word there would be read as a
// name or a keyword (a key value "kdnr" in "kdnr = $parm01" matches every row).
bool IsPlainNumber(std::string_view key) {
  if (!key.empty() && (key.front() == '+' || key.front() == '-')) key.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (char c : key) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// Two characters that a database reads as the start or end of a comment.
bool FormsCommentMark(char a, char b) {
  return (a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/');
}

// The key value in place of the placeholder, with a blank where it would
// otherwise join with the statement into a comment mark ("0-$parm01-1" with an
// empty key value, or "-$parm01" with "-1").
std::string PasteAsCode(std::string_view before, std::string_view key, std::string_view after) {
  std::string sql(before);
  for (std::string_view piece : {key, after}) {
    if (!sql.empty() && !piece.empty() && FormsCommentMark(sql.back(), piece.front())) sql += ' ';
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

}  // namespace

KeyedStatement InsertKeyValue(std::string_view statement, std::string_view key) {
  const size_t at = statement.find("$parm");
  if (at == std::string_view::npos || statement.substr(at, kPlaceholder.size()) != kPlaceholder) {
    return {std::string(statement), {}};
  }
  const std::string_view before = statement.substr(0, at);
  const std::string_view after = statement.substr(at + kPlaceholder.size());

  const Position position = ContextAt(statement, at);
  if (position.context == Context::kLiteral) {
    if (key.find_first_of(std::string_view("'\\\0", 3)) == std::string_view::npos) {
      return {std::string(before).append(key).append(after), {}};
    }
    // The whole literal becomes one parameter holding its text with the key value.
    size_t end = LiteralEnd(statement, at + kPlaceholder.size());
    if (end == std::string_view::npos) end = statement.size();
    const size_t start = position.literalStart;
    std::string value = Unescaped(statement.substr(start + 1, at - start - 1));
    value.append(key).append(
        Unescaped(statement.substr(at + kPlaceholder.size(), end - at - kPlaceholder.size())));
    std::string sql(statement.substr(0, start));
    sql.append("?");
    if (end < statement.size()) sql.append(statement.substr(end + 1));
    return {std::move(sql), {std::move(value)}};
  }

  if (key.empty() || IsPlainNumber(key)) return {PasteAsCode(before, key, after), {}};
  return {std::string(before).append("?").append(after), {std::string(key)}};
}

}  // namespace seltobat
