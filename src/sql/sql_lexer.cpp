#include "sql/sql_lexer.h"

#include <algorithm>

#include "common/byte_classes.h"
#include "common/text.h"

namespace seltobat {
namespace {

constexpr size_t kNoEnd = std::string_view::npos;

// A dollar quote's tag starts as a name does, or with any byte above 127.
bool IsTagStartByte(unsigned char c) { return IsNameStart(c) || c >= 0x80; }

class Lexer {
 public:
  Lexer(const SqlReader& reader, std::string_view text) : r_(reader), text_(text) {}

  SqlToken Next(size_t pos, LexState& state) const {
    const char c = text_[pos];
    const char next = At(pos + 1);
    if (state.executable && c == '*' && next == '/') {
      state.executable = false;
      return {TokenKind::kExecutable, pos, pos + 2};
    }
    if (c == '\'') return Literal(pos, state);
    if (c == '"') return r_.doubleQuoteString ? Literal(pos, state) : Quoted(pos, '"', true);
    if (c == '`' && r_.backticks) return Quoted(pos, '`', true);
    if (c == '[' && r_.brackets) return Quoted(pos, ']', r_.bracketsDoubled);
    if (c == '$' && r_.dollarQuotes && DollarMayOpen(pos)) return Dollar(pos, state);
    if (c == '#' && r_.hashComments) return LineComment(pos);
    if (c == '-' && next == '-' && r_.lineComments) {
      const auto after = static_cast<unsigned char>(At(pos + 2));
      const bool atEnd = pos + 2 >= text_.size();
      if (!r_.dashNeedsBlank || (atEnd && !state.textContinues) ||
          (!atEnd && (after <= ' ' || after == 127 || InHighBytes(r_.highDashEnds, after)))) {
        return LineComment(pos);
      }
    }
    if (c == '/' && next == '*' && r_.blockComments) {
      if (r_.executableComments &&
          (At(pos + 2) == '!' || (At(pos + 2) == 'M' && At(pos + 3) == '!'))) {
        state.executable = true;
        return {TokenKind::kExecutable, pos, pos + (At(pos + 2) == '!' ? 3u : 4u)};
      }
      return BlockComment(pos);
    }
    return Code(pos);
  }

 private:
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  unsigned char Byte(size_t i) const { return static_cast<unsigned char>(At(i)); }

  static SqlToken Code(size_t pos) { return {TokenKind::kCode, pos, pos + 1}; }

  // The word glued to the quote at pos, lower case.
  std::string_view WordBefore(size_t pos) const {
    size_t start = pos;
    while (start > 0 && IsWordByte(r_, Byte(start - 1))) --start;
    return text_.substr(start, pos - start);
  }

  static bool WordIs(std::string_view word, std::string_view lower) {
    return EqualsIgnoringCase(word, lower);
  }

  SqlToken Literal(size_t pos, LexState& state) const {
    const char quote = text_[pos];
    const std::string_view word = WordBefore(pos);
    bool escapes = r_.backslashEscapes;
    LiteralPrefix prefix = LiteralPrefix::kNone;
    // What could be a prefix to some engine: a letter, digit, _ or & right
    // before the quote.
    const unsigned char last = pos > 0 ? Byte(pos - 1) : 0;
    const bool glued =
        quote == '\'' && last < 0x80 && last != '$' && (IsWordByte(r_, last) || last == '&');
    if (quote == '\'') {
      if (r_.escapePrefixE && WordIs(word, "e")) prefix = LiteralPrefix::kEscapes;
      if (r_.escapeAfterUpperE && pos > 0 && text_[pos - 1] == 'E') escapes = true;
      if (word.size() == 1 && r_.bitPrefixes.find(LowerAscii(word)) != std::string_view::npos) {
        prefix = LiteralPrefix::kBits;
      }
      if (r_.unicodePrefix && pos >= 2 && text_[pos - 1] == '&' &&
          EqualsIgnoringCase(text_.substr(pos - 2, 1), "u") &&
          (pos < 3 || !IsWordByte(r_, Byte(pos - 3)))) {
        prefix = LiteralPrefix::kUnicode;
      }
      if (r_.qQuotes && (WordIs(word, "q") || WordIs(word, "nq")) && pos + 1 < text_.size()) {
        SqlToken token = OracleQuote(pos);
        token.glued = true;
        return token;
      }
    }
    if (prefix == LiteralPrefix::kEscapes) escapes = true;
    if ((prefix == LiteralPrefix::kBits && !r_.bitsKeepEscapes) ||
        prefix == LiteralPrefix::kUnicode) {
      escapes = false;
    }
    SqlToken token{TokenKind::kLiteral, pos, text_.size(), true, escapes, quote, prefix, glued};
    size_t j = pos + 1;
    for (;;) {
      const size_t close = BodyEnd(j, quote, escapes, state, token.cut);
      if (close == kNoEnd) return Unclosed(token);
      j = close + 1;
      const size_t more = r_.literalContinuation && quote == '\'' ? Continuation(j, state) : kNoEnd;
      if (more == kNoEnd) break;
      j = more + 1;
    }
    token.end = j;
    token.open = false;
    return token;
  }

  // The closing quote of a body from j on; a doubled quote stands for itself.
  size_t BodyEnd(size_t j, char quote, bool& escapes, const LexState& state, bool& cut) const {
    while (j < text_.size()) {
      const char c = text_[j];
      if (escapes && c == '\\') {
        const size_t length = EscapeLength(j);
        if (j + length > text_.size() && state.textContinues) cut = true;
        j += length;
        continue;
      }
      if (c == quote) {
        if (At(j + 1) != quote) return j;
        ++j;
        // Read as a literal that ends and one that begins after a quote, not
        // after its prefix.
        if (r_.doubledQuoteDropsPrefix) escapes = r_.backslashEscapes;
      }
      ++j;
    }
    return kNoEnd;
  }

  // The bytes of the escape at j, as many as a complete one takes: more than
  // the text holds where it ends inside one.
  size_t EscapeLength(size_t j) const {
    const unsigned char next = Byte(j + 1);
    if (!r_.digitEscapes || j + 1 >= text_.size()) return 2;
    const auto digits = [&](size_t from, size_t most, bool (*accepts)(unsigned char)) {
      size_t k = from;
      while (k < from + most && k < text_.size() && accepts(Byte(k))) ++k;
      // Stopping at the end of the text, the escape may go on past it.
      return (k == text_.size() ? from + most : k) - j;
    };
    if (IsOctalDigit(next)) return digits(j + 1, 3, IsOctalDigit);
    if (next == 'x') return digits(j + 2, 2, IsHexDigit);
    if (next == 'u') return digits(j + 2, 4, IsHexDigit);
    if (next == 'U') return digits(j + 2, 8, IsHexDigit);
    return 2;
  }

  // PostgreSQL: after a closing quote, white space and -- comments that hold
  // a line break, and a quote, continue the literal. A vertical tab is white
  // space from PostgreSQL 16 on (an error before).
  size_t Continuation(size_t j, LexState& state) const {
    const auto newline = [](char c) { return c == '\n' || c == '\r'; };
    bool lineBreak = false;
    for (;;) {
      const char c = At(j);
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
        ++j;
      } else if (newline(c)) {
        lineBreak = true;
        ++j;
      } else if (c == '-' && At(j + 1) == '-') {
        size_t k = j + 2;
        while (k < text_.size() && !newline(text_[k])) ++k;
        if (state.lineEnds) {
          const auto end = std::upper_bound(state.lineEnds->begin(), state.lineEnds->end(), j);
          if (end != state.lineEnds->end() && *end < k) {
            state.lineEndInComment = *end;
            return kNoEnd;
          }
        }
        if (k >= text_.size()) return kNoEnd;
        j = k;
      } else {
        return c == '\'' && lineBreak ? j : kNoEnd;
      }
    }
  }

  SqlToken OracleQuote(size_t pos) const {
    const char open = text_[pos + 1];
    char close = open;
    if (open == '[') close = ']';
    if (open == '{') close = '}';
    if (open == '(') close = ')';
    if (open == '<') close = '>';
    SqlToken token{TokenKind::kLiteral, pos, text_.size(), true, false, '\''};
    for (size_t j = pos + 2; j + 1 < text_.size(); ++j) {
      if (text_[j] == close && text_[j + 1] == '\'') {
        token.end = j + 2;
        token.open = false;
        return token;
      }
    }
    return Unclosed(token);
  }

  SqlToken Quoted(size_t pos, char close, bool doubled) const {
    SqlToken token{TokenKind::kName, pos, text_.size(), true, false, text_[pos]};
    for (size_t j = pos + 1; j < text_.size(); ++j) {
      if (text_[j] != close) continue;
      if (doubled && At(j + 1) == close) {
        ++j;
        continue;
      }
      token.end = j + 1;
      token.open = false;
      return token;
    }
    return Unclosed(token);
  }

  SqlToken Unclosed(SqlToken token) const {
    if (r_.unterminatedQuoteIsCode) return Code(token.begin);
    return token;
  }

  // A $ that continues a word is part of it; after a number it may open.
  bool DollarMayOpen(size_t pos) const {
    size_t start = pos;
    while (start > 0 && IsWordByte(r_, Byte(start - 1))) --start;
    // Where _ and $ start no word, the word begins at its first other byte.
    while (r_.wordStartsAlnum && start < pos && (At(start) == '_' || At(start) == '$')) ++start;
    if (start == pos) return true;
    return r_.dollarAfterDigits && IsAsciiDigit(Byte(start));
  }

  SqlToken Dollar(size_t pos, const LexState& state) const {
    size_t k = pos + 1;
    if (r_.dollarTagsAlnum) {
      while (IsAsciiDigit(Byte(k)) || (IsTagStartByte(Byte(k)) && Byte(k) != '_')) ++k;
    } else if (IsTagStartByte(Byte(k))) {
      while (IsTagStartByte(Byte(k)) || IsAsciiDigit(Byte(k))) ++k;
    }
    if (k >= text_.size() && state.textContinues) {
      SqlToken token{TokenKind::kLiteral, pos, text_.size(), true, false, '$'};
      token.cut = true;
      return token;
    }
    if (At(k) != '$' || k >= text_.size()) return Code(pos);
    const std::string_view tag = text_.substr(pos, k - pos + 1);
    const size_t close = text_.find(tag, k + 1);
    if (close == kNoEnd) return {TokenKind::kLiteral, pos, text_.size(), true, false, '$'};
    return {TokenKind::kLiteral, pos, close + tag.size(), false, false, '$'};
  }

  SqlToken LineComment(size_t pos) const {
    for (size_t j = pos + 1; j < text_.size(); ++j) {
      if (text_[j] == '\n' || (r_.crEndsLineComment && text_[j] == '\r')) {
        return {TokenKind::kLineComment, pos, j};
      }
    }
    return {TokenKind::kLineComment, pos, text_.size(), true};
  }

  SqlToken BlockComment(size_t pos) const {
    if (r_.openingStarCloses && At(pos + 2) == '/') return {TokenKind::kBlockComment, pos, pos + 3};
    int depth = 1;
    size_t j = pos + 2;
    while (j < text_.size()) {
      if (text_[j] == '*' && At(j + 1) == '/') {
        j += 2;
        if (--depth == 0 || !r_.nestedComments) return {TokenKind::kBlockComment, pos, j};
      } else if (r_.nestedComments && text_[j] == '/' && At(j + 1) == '*') {
        ++depth;
        j += 2;
      } else {
        ++j;
      }
    }
    return {TokenKind::kBlockComment, pos, text_.size(), true};
  }

  const SqlReader& r_;
  std::string_view text_;
};

}  // namespace

bool IsWordByte(const SqlReader& reader, unsigned char c) {
  return IsNameByte(c) || c == '$' || (c >= 0x80 && !InHighBytes(reader.highBlanks, c));
}

SqlToken NextToken(const SqlReader& reader, std::string_view text, size_t pos, LexState& state) {
  return Lexer(reader, text).Next(pos, state);
}

}  // namespace seltobat
