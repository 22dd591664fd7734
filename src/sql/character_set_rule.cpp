#include "sql/character_set_rule.h"

#include <algorithm>

#include "sql/key_name.h"
#include "sql/placeholder.h"
#include "sql/readers.h"
#include "sql/refusal_reasons.h"
#include "sql/sql_lexer.h"

namespace seltobat {
namespace {

// The first "--" in code right before a byte above 127: whether it opens a
// comment depends on that byte's class in the session's character set.
size_t DashBeforeHighByte(std::string_view statement, const Dialect& dialect) {
  const SqlReader reader = EngineReader(dialect);
  LexState state;
  for (size_t pos = 0; pos < statement.size();) {
    const SqlToken token = NextToken(reader, statement, pos, state);
    if (token.kind == TokenKind::kCode && statement.substr(pos, 2) == "--" &&
        pos + 2 < statement.size() && static_cast<unsigned char>(statement[pos + 2]) >= 0x80) {
      return pos;
    }
    pos = token.end;
  }
  return std::string_view::npos;
}

// The name of the line that holds the byte at pos ("SQL003").
std::string LineAt(const std::vector<size_t>& lineEnds, size_t pos) {
  const auto line = std::lower_bound(lineEnds.begin(), lineEnds.end(), pos) - lineEnds.begin();
  return KeyName("SQL", 3, static_cast<int>(line + 1));
}

}  // namespace

bool HasHighByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string CharacterSetRefusal(std::string_view statement, const std::vector<size_t>& lineEnds,
                                std::string_view key, const Dialect& dialect) {
  const bool keyGoesIn = HasPlaceholder(statement);
  const bool highKey = keyGoesIn && HasHighByte(key);
  if (!highKey && !HasHighByte(statement)) return {};
  // Every key value and every statement: a number in the wrong place reads a
  // wrong row as well.
  if (dialect.ansiCodePage != 0) return reasons::CodePage(dialect.ansiCodePage);
  if (dialect.engine != Engine::kUnknown && dialect.asciiTrailBytes) {
    return reasons::TrailingCharset(dialect.clientCharset);
  }
  if (dialect.engine != Engine::kMysql || dialect.byteClassesKnown) return {};
  if (const size_t at = DashBeforeHighByte(statement, dialect); at != std::string_view::npos) {
    return reasons::UnknownCharsetDash(dialect.clientCharset, LineAt(lineEnds, at));
  }
  if (keyGoesIn && !key.empty() && !IsPlainNumber(key)) {
    return reasons::UnknownCharsetText(dialect.clientCharset);
  }
  return {};
}

}  // namespace seltobat
