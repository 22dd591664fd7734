#include "query/sql_reader.h"

#include "common/text.h"

namespace seltobat {
namespace {

constexpr int kUnknown = -1;  // a byte at or past the placeholder: the key value's

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsHigh(int c) { return c >= 0x80; }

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

class Reader {
 public:
  Reader(const Dialect& dialect, std::string_view sql, size_t at)
      : pg_(dialect.engine == Engine::kPostgres),
        my_(dialect.engine == Engine::kMysql),
        lite_(dialect.engine == Engine::kSqlite),
        dialect_(dialect),
        sql_(sql),
        at_(at) {}

  KeyPlace Read() {
    size_t i = 0;
    while (i < at_) {
      if (!Step(i)) break;
    }
    if (!uncovered_.empty() && place_.refuseAny.empty()) place_.refuseText = uncovered_;
    return place_;
  }

 private:
  int At(size_t j) const { return j < at_ ? static_cast<unsigned char>(sql_[j]) : kUnknown; }

  bool IdentChar(int c) const {
    return IsLetter(c) || IsDigit(c) || IsHigh(c) || (c == '$' && (pg_ || my_));
  }

  // One token of code from i on; false once the placeholder stands inside it
  // (place_ says where).
  bool Step(size_t& i) {
    const int c = At(i);
    const int next = At(i + 1);
    if (my_ && executable_ && c == '*' && next == '/') {
      executable_ = false;
      i += 2;
      return true;
    }
    if (c == '\'') return Literal(i, '\'');
    if (c == '"') {
      if (my_ && !dialect_.ansiQuotes) return Literal(i, '"');
      return Name(i, '"', true);
    }
    if (c == '`' && (my_ || lite_)) return Name(i, '`', true);
    // SQLite's [...] knows no doubled ]; MariaDB's (sql_mode MSSQL) does.
    if (c == '[' && lite_) return Name(i, ']', false);
    if (c == '[' && my_ && dialect_.brackets) return Name(i, ']', true);
    if (c == '$' && pg_ && (i == 0 || !IdentChar(At(i - 1)))) return Dollar(i);
    if (c == '#' && my_) return LineComment(i, i + 1);
    if (c == '-' && next == '-') {
      if (!my_) return LineComment(i, i + 2);
      const int after = At(i + 2);
      if (after != kUnknown && (after <= ' ' || after == 127)) return LineComment(i, i + 2);
    }
    if (c == '/' && next == '*') {
      if (my_ && (At(i + 2) == '!' || (At(i + 2) == 'M' && At(i + 3) == '!'))) {
        size_t j = i + (At(i + 2) == '!' ? 3 : 4);
        if (IsDigit(At(j))) uncovered_ = kVersionComment;
        if (executable_) uncovered_ = kVersionComment;
        executable_ = true;
        i = j;
        return true;
      }
      return BlockComment(i);
    }
    ++i;
    return true;
  }

  // The literal whose quote is at i, with the prefix glued to it.
  bool Literal(size_t& i, char quote) {
    size_t start = i;
    while (start > 0 && IdentChar(At(start - 1))) --start;
    const std::string word = LowerAscii(sql_.substr(start, i - start));
    bool escapes = my_ && dialect_.backslashEscapes;
    bool unicode = false;
    bool bits = false;
    if (pg_) {
      escapes = !dialect_.standardStrings;
      if (word == "e") escapes = true;
      if (word == "b" || word == "x") {
        bits = true;
        escapes = false;
      }
      if (start == i && i >= 2 && sql_[i - 1] == '&' &&
          (sql_[i - 2] == 'u' || sql_[i - 2] == 'U') && (i < 3 || !IdentChar(At(i - 3)))) {
        unicode = true;
        escapes = false;
        // Refused by the server with standard strings off; where it ends is a guess.
        if (!dialect_.standardStrings) uncovered_ = kUnicodeOff;
      }
    } else if (my_) {
      bits = quote == '\'' && (word == "b" || word == "x");
    } else if (lite_) {
      bits = word == "x";
    }
    size_t j = i + 1;
    for (;;) {
      const size_t end = Body(j, quote, escapes);
      if (end == std::string_view::npos) {  // open at the placeholder
        place_.place = Place::kLiteral;
        place_.quote = quote;
        place_.backslashEscapes = escapes;
        if (unicode) place_.refuseAny = kUnicodeLiteral;
        if (bits) place_.refuseText = kBitLiteral;
        return false;
      }
      j = end + 1;
      // PostgreSQL joins '...' literals parted by blanks with a line break,
      // read as the first one is.
      const size_t more = pg_ ? Continuation(j) : std::string_view::npos;
      if (more == std::string_view::npos) break;
      j = more + 1;
    }
    i = j;
    return true;
  }

  // Reads a literal's text from j on: its closing quote, or npos when the
  // placeholder stands inside (refuseAny set when it cuts an escape off).
  size_t Body(size_t j, char quote, bool escapes) {
    while (j < at_) {
      const int c = At(j);
      if (escapes && c == '\\') {
        const size_t length = EscapeLength(j);
        if (length == 0) {
          place_.refuseAny = kEscapeCut;
          return std::string_view::npos;
        }
        j += length;
        continue;
      }
      if (c == quote) {
        if (At(j + 1) == quote) {
          j += 2;
          continue;
        }
        return j;
      }
      ++j;
    }
    return std::string_view::npos;
  }

  // The length of the escape at j; 0 where the placeholder cuts it off, so
  // that the key value's first bytes would join it (\ alone; PostgreSQL's
  // \1, \x4, \u00 that more digits would extend).
  size_t EscapeLength(size_t j) const {
    const int next = At(j + 1);
    if (next == kUnknown) return 0;
    if (!pg_) return 2;
    const auto digits = [&](size_t from, size_t most, auto accepts) -> size_t {
      size_t k = from;
      while (k < from + most && accepts(At(k))) ++k;
      if (k < from + most && At(k) == kUnknown) return 0;
      return k - j;
    };
    const auto octal = [](int c) { return c >= '0' && c <= '7'; };
    const auto hex = [](int c) { return IsHex(c); };
    if (octal(next)) return digits(j + 1, 3, octal);
    if (next == 'x') return digits(j + 2, 2, hex);
    if (next == 'u') return digits(j + 2, 4, hex);
    if (next == 'U') return digits(j + 2, 8, hex);
    return 2;
  }

  // PostgreSQL: after a literal's closing quote, blanks holding a line break
  // (and -- comments) and another quote continue the literal. Its quote, or npos.
  size_t Continuation(size_t j) const {
    bool lineBreak = false;
    while (j < at_) {
      const int c = At(j);
      // A vertical tab is white space from PostgreSQL 16 on, an error before.
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
        ++j;
      } else if (c == '\n' || c == '\r') {
        lineBreak = true;
        ++j;
      } else if (c == '-' && At(j + 1) == '-') {
        // A comment may stand before the line break too.
        while (j < at_ && At(j) != '\n' && At(j) != '\r') ++j;
      } else {
        return c == '\'' && lineBreak ? j : std::string_view::npos;
      }
    }
    return std::string_view::npos;
  }

  // A quoted name up to its closing character (doubled, it stands for itself).
  bool Name(size_t& i, char close, bool doubled) {
    size_t j = i + 1;
    while (j < at_) {
      if (At(j) == close) {
        if (doubled && At(j + 1) == close) {
          j += 2;
          continue;
        }
        i = j + 1;
        return true;
      }
      ++j;
    }
    place_.place = Place::kName;
    place_.refuseText = kName;
    return false;
  }

  // PostgreSQL's $tag$...$tag$; a $ that opens no such literal is code.
  bool Dollar(size_t& i) {
    size_t k = i + 1;
    if (IsLetter(At(k)) || IsHigh(At(k))) {
      while (IsLetter(At(k)) || IsDigit(At(k)) || IsHigh(At(k))) ++k;
    }
    if (At(k) == kUnknown) {
      place_.refuseAny = kTokenCut;
      return false;
    }
    if (At(k) != '$') {
      ++i;
      return true;
    }
    const std::string tag(sql_.substr(i, k - i + 1));
    const size_t close = sql_.find(tag, k + 1);
    if (close != std::string_view::npos && close + tag.size() <= at_) {
      i = close + tag.size();
      return true;
    }
    place_.place = Place::kLiteral;
    place_.quote = '$';
    place_.dollarTag = tag;
    place_.bodyStart = k + 1;
    if (close != std::string_view::npos && close < at_) place_.refuseAny = kTokenCut;
    return false;
  }

  bool LineComment(size_t& i, size_t j) {
    while (j < at_) {
      const int c = At(j);
      if (c == '\n' || (pg_ && c == '\r')) {
        i = j + 1;
        return true;
      }
      ++j;
    }
    place_.place = Place::kComment;
    place_.refuseText = kComment;
    return false;
  }

  bool BlockComment(size_t& i) {
    size_t j = i + 2;
    int depth = 1;
    while (j < at_) {
      if (At(j) == '*' && At(j + 1) == '/') {
        j += 2;
        if (--depth == 0 || !pg_) {
          i = j;
          return true;
        }
      } else if (pg_ && At(j) == '/' && At(j + 1) == '*') {
        ++depth;
        j += 2;
      } else {
        ++j;
      }
    }
    place_.place = Place::kComment;
    place_.refuseText = kComment;
    return false;
  }

  const bool pg_, my_, lite_;
  const Dialect& dialect_;
  std::string_view sql_;
  size_t at_;
  KeyPlace place_;
  bool executable_ = false;  // MySQL: inside /*! ... */, whose text is code
  std::string uncovered_;
};

}  // namespace

KeyPlace ReadKeyPlace(const Dialect& dialect, std::string_view sql, size_t at) {
  return Reader(dialect, sql, at).Read();
}

}  // namespace seltobat
