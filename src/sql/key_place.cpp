#include "sql/key_place.h"

#include "common/byte_classes.h"
#include "sql/readers.h"
#include "sql/refusal_reasons.h"
#include "sql/sql_lexer.h"

namespace seltobat {
namespace {

// The literal open at the placeholder.
KeyPlace InLiteral(const SqlToken& token, std::string_view sql, size_t at) {
  KeyPlace place;
  place.place = Place::kLiteral;
  place.quote = token.quote;
  place.backslashEscapes = token.escapes;
  if (token.quote == '$') {
    // A tag that the placeholder cuts off, or one that closes across it,
    // would be another tag with the key value written in.
    if (token.cut) {
      place.refuseAny = reasons::kTokenCut;
      return place;
    }
    place.dollarTag =
        std::string(sql.substr(token.begin, sql.find('$', token.begin + 1) - token.begin + 1));
    place.bodyStart = token.begin + place.dollarTag.size();
    const size_t close = sql.find(place.dollarTag, place.bodyStart);
    if (close != std::string_view::npos && close < at) place.refuseAny = reasons::kTokenCut;
    return place;
  }
  if (token.cut) place.refuseAny = reasons::kEscapeCut;
  if (token.prefix == LiteralPrefix::kUnicode) place.refuseAny = reasons::kUnicodeLiteral;
  if (token.prefix == LiteralPrefix::kBits) place.refuseText = reasons::kBitLiteral;
  return place;
}

}  // namespace

KeyPlace ReadKeyPlace(const Dialect& dialect, std::string_view sql, size_t at) {
  const SqlReader reader = EngineReader(dialect);
  const std::string_view before = sql.substr(0, at);
  LexState state;
  state.textContinues = true;
  // What the reading before the placeholder cannot vouch for: a text key
  // value is refused then.
  std::string uncovered;
  KeyPlace place;
  for (size_t pos = 0; pos < before.size();) {
    const bool executable = state.executable;
    const SqlToken token = NextToken(reader, before, pos, state);
    pos = token.end;
    if (token.kind == TokenKind::kExecutable && state.executable &&
        (executable || (token.end < before.size() &&
                        IsAsciiDigit(static_cast<unsigned char>(before[token.end]))))) {
      uncovered = reasons::kVersionComment;
    }
    if (token.prefix == LiteralPrefix::kUnicode && reader.unicodeRefused) {
      // Refused by the server; where it would end is a guess.
      uncovered = reasons::kUnicodeOff;
    }
    if (!token.open) continue;
    switch (token.kind) {
      case TokenKind::kLiteral:
        place = InLiteral(token, sql, at);
        break;
      case TokenKind::kName:
        place.place = Place::kName;
        place.refuseText = reasons::kQuotedName;
        break;
      case TokenKind::kLineComment:
      case TokenKind::kBlockComment:
        place.place = Place::kComment;
        place.refuseText = reasons::kComment;
        break;
      default:
        break;
    }
    break;
  }
  if (!uncovered.empty() && place.refuseAny.empty()) place.refuseText = uncovered;
  return place;
}

}  // namespace seltobat
