/*
 * Reads a statement again with each driver's scanner and answers with the first reason to refuse
 * it, or an empty string. ByteKinds turns a text into one byte per character, so that two readings
 * can be compared position by position. DriverStatementRefusal sets a pass against the engine on
 * the same text; DriverPassRefusal sets a pass against itself on two texts, lined up at the end of
 * the key value.
 */
#include "sql/driver_pass.h"

#include "sql/refusal_reasons.h"

namespace seltobat {
namespace {

// Per byte: the kind of token it belongs to, and whether a token starts there.
std::vector<unsigned char> ByteKinds(const SqlReader& reader, std::string_view sql) {
  std::vector<unsigned char> kinds(sql.size());
  LexState state;
  for (size_t pos = 0; pos < sql.size();) {
    const SqlToken token = NextToken(reader, sql, pos, state);
    // The kind sits in the upper seven bits and bit 0 is left for the token start: kind 2 gives 4,
    // and 5 on the token's first byte.
    const auto kind = static_cast<unsigned char>(static_cast<int>(token.kind) << 1);
    for (size_t i = token.begin; i < token.end; ++i) kinds[i] = kind;
    kinds[token.begin] |= 1;
    pos = token.end;
  }
  return kinds;
}

TokenKind KindOf(unsigned char byteKind) { return static_cast<TokenKind>(byteKind >> 1); }

bool IsComment(TokenKind kind) {
  return kind == TokenKind::kLineComment || kind == TokenKind::kBlockComment;
}

// Whether the pass reads several statements: a ";" in code with more after it.
bool SeveralStatements(const std::vector<unsigned char>& kinds, std::string_view sql) {
  // Blanks and ";" at the end are cut off, so "select 1; ;" is one statement, its last byte being
  // the 1. A comment after the ";" still counts as more text, unlike in the SeveralStatements that
  // takes a reader.
  const size_t last = sql.find_last_not_of(" \t\r\n\f;");
  for (size_t i = 0; i < sql.size() && last != std::string_view::npos && i < last; ++i) {
    if (sql[i] == ';' && KindOf(kinds[i]) == TokenKind::kCode) return true;
  }
  return false;
}

// Whether the key value's place lies inside one comment of the pass: text
// put there would be part of it (a line comment takes what stands at its end).
bool InComment(const SqlReader& pass, const WrittenKey& keyed) {
  LexState state;
  for (size_t pos = 0; pos < keyed.sql.size();) {
    const SqlToken token = NextToken(pass, keyed.sql, pos, state);
    if (token.begin >= keyed.begin) return false;
    // A block comment that ends right where an empty key value stands is already closed, so the
    // value is outside it; a line comment that ends there would still take it in.
    if (token.end >= keyed.end && IsComment(token.kind)) {
      return token.end > keyed.end || token.kind == TokenKind::kLineComment;
    }
    pos = token.end;
  }
  return false;
}

// Whether the pass acts on the byte at i where it reads it as code.
bool ActsOn(const SqlReader& pass, std::string_view sql, size_t i) {
  if (pass.actsOn.find(sql[i]) != std::string_view::npos) return true;
  return pass.dropsCrBeforeLf && sql[i] == '\r' && i + 1 < sql.size() && sql[i + 1] == '\n';
}

std::string PassRefusal(const SqlReader& pass, const WrittenKey& keyed, const WrittenKey& neutral) {
  const std::vector<unsigned char> mine = ByteKinds(pass, keyed.sql);
  const std::vector<unsigned char> plain = ByteKinds(pass, neutral.sql);
  for (size_t i = keyed.begin; i < keyed.end; ++i) {
    const TokenKind kind = KindOf(mine[i]);
    if (kind == TokenKind::kCode && ActsOn(pass, keyed.sql, i)) {
      return reasons::DriverActsOnKey(pass.name, keyed.sql[i]);
    }
  }
  // The tails hold the same text but may start at different offsets, so both are indexed from the
  // end of their key value; neutral's tail must be at least this long. The start bit is compared
  // too, so a token boundary that moves is found even where the kinds agree.
  const size_t after = keyed.sql.size() - keyed.end;
  for (size_t i = 0; i < after; ++i) {
    if (mine[keyed.end + i] != plain[neutral.end + i]) {
      return reasons::DriverMovesEnds(pass.name);
    }
  }
  return {};
}

std::string Shown(std::string_view sql, size_t at) {
  // The test keeps the unsigned subtraction from wrapping: at 5 shows bytes 0 to 24, at 50 bytes
  // 30 to 69.
  const size_t from = at < 20 ? 0 : at - 20;
  std::string text(sql.substr(from, at + 20 - from));
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string DriverStatementRefusal(const SqlReader& engine, const std::vector<SqlReader>& passes,
                                   std::string_view sql) {
  const std::vector<unsigned char> read = ByteKinds(engine, sql);
  for (const SqlReader& pass : passes) {
    const std::vector<unsigned char> driven = ByteKinds(pass, sql);
    for (size_t i = 0; i < sql.size(); ++i) {
      const TokenKind server = KindOf(read[i]);
      const TokenKind driver = KindOf(driven[i]);
      if (driver == TokenKind::kCode && server != TokenKind::kCode && ActsOn(pass, sql, i)) {
        return reasons::DriverActsOnStatement(pass.name, sql[i], Shown(sql, i));
      }
    }
    // Such a pass loses what it takes for comments only where it reads several statements itself,
    // so its own reading, not the engine's, decides how many there are.
    if (!pass.blanksCommentsOfSeveral || !SeveralStatements(driven, sql)) continue;
    for (size_t i = 0; i < sql.size(); ++i) {
      if (IsComment(KindOf(driven[i])) && !IsComment(KindOf(read[i])) &&
          static_cast<unsigned char>(sql[i]) > ' ') {
        return reasons::DriverDropsText(pass.name, Shown(sql, i));
      }
    }
  }
  return {};
}

std::string DriverDropsKeyRefusal(const std::vector<SqlReader>& passes, const WrittenKey& keyed) {
  for (const SqlReader& pass : passes) {
    // Without a ";" there is one statement, and nothing to read again.
    if (!pass.blanksCommentsOfSeveral || keyed.sql.find(';') == std::string_view::npos) continue;
    const std::vector<unsigned char> kinds = ByteKinds(pass, keyed.sql);
    if (SeveralStatements(kinds, keyed.sql) && InComment(pass, keyed)) {
      return reasons::DriverDropsKey(pass.name);
    }
  }
  return {};
}

std::string DriverPassRefusal(const std::vector<SqlReader>& passes, const WrittenKey& keyed,
                              const WrittenKey& neutral) {
  for (const SqlReader& pass : passes) {
    std::string refusal = PassRefusal(pass, keyed, neutral);
    if (!refusal.empty()) return refusal;
  }
  return {};
}

}  // namespace seltobat
