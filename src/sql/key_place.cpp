#include "sql/key_place.h"

#include "common/byte_classes.h"
#include "sql/readers.h"
#include "sql/sql_lexer.h"

namespace seltobat {
namespace {

const char kEscapeCut[] =
    "Der Platzhalter steht im Literal direkt nach einem Escape mit \\, das der Schluesselwert "
    "fortsetzen wuerde; bitte den Rueckstrich verdoppeln (\\\\) oder das Escape ausschreiben";
const char kTokenCut[] =
    "Ein $ der Anweisung bildet mit dem Platzhalter ein $-Literal; bitte ein Leerzeichen "
    "zwischen beide setzen";
const char kUnicodeLiteral[] =
    "Der Platzhalter steht in einem U&'...'-Literal; bitte ein einfaches Literal "
    "('...$parm01...') schreiben";
const char kUnicodeOff[] =
    "Vor dem Platzhalter steht ein U&'...'-Literal, das PostgreSQL mit "
    "standard_conforming_strings=off nicht annimmt; bitte ein einfaches Literal schreiben";
const char kBitLiteral[] =
    "Der Platzhalter steht in einem Bit- oder Hex-Literal (B'...', X'...'); dort setzt seltobat "
    "nur leere Schluesselwerte und Zahlen ein";
const char kName[] =
    "Der Platzhalter steht in einem Namen in Anfuehrungszeichen; dort setzt seltobat nur leere "
    "Schluesselwerte und Zahlen ein. Fuer einen Text bitte '$parm01' schreiben";
const char kComment[] =
    "Der Platzhalter steht in einem Kommentar; dort setzt seltobat nur leere Schluesselwerte und "
    "Zahlen ein";
const char kVersionComment[] =
    "Vor dem Platzhalter steht ein versionsabhaengiger Kommentar (/*!nnnnn ... */); ob die "
    "Datenbank seinen Inhalt liest, weiss seltobat nicht. Bitte ihn ohne Versionsnummer schreiben";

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
      place.refuseAny = kTokenCut;
      return place;
    }
    place.dollarTag =
        std::string(sql.substr(token.begin, sql.find('$', token.begin + 1) - token.begin + 1));
    place.bodyStart = token.begin + place.dollarTag.size();
    const size_t close = sql.find(place.dollarTag, place.bodyStart);
    if (close != std::string_view::npos && close < at) place.refuseAny = kTokenCut;
    return place;
  }
  if (token.cut) place.refuseAny = kEscapeCut;
  if (token.prefix == LiteralPrefix::kUnicode) place.refuseAny = kUnicodeLiteral;
  if (token.prefix == LiteralPrefix::kBits) place.refuseText = kBitLiteral;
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
      uncovered = kVersionComment;
    }
    if (token.prefix == LiteralPrefix::kUnicode && reader.unicodeRefused) {
      // Refused by the server; where it would end is a guess.
      uncovered = kUnicodeOff;
    }
    if (!token.open) continue;
    switch (token.kind) {
      case TokenKind::kLiteral:
        place = InLiteral(token, sql, at);
        break;
      case TokenKind::kName:
        place.place = Place::kName;
        place.refuseText = kName;
        break;
      case TokenKind::kLineComment:
      case TokenKind::kBlockComment:
        place.place = Place::kComment;
        place.refuseText = kComment;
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
