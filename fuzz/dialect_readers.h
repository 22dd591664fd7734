// How real databases read a statement, one reader per dialect, written apart
// from the tool's scanner and from sql_contexts.h: for every byte, whether it
// stands in code, in a literal (and which one), in a quoted name or in a
// comment. Each follows its database's lexer where it differs from standard
// SQL (asked of the real servers: MariaDB 10.11, PostgreSQL 15, SQLite 3.40):
//   mysql      MariaDB: '...' and "..." strings with backslash escapes, `names`,
//              # and "-- " comments (two dashes and a blank, a control byte or
//              the end) that end at LF only, /* */ that do not nest, x'...' and
//              b'...' that end at the first quote; /*! ... */ and /*M! ... */
//              whose content is code, unless a version of five or six digits
//              follows the mark that the server is older than (or one of
//              MySQL's 5.7 on, after /*! only): then all of it is a comment,
//              with one level of /* */ inside
//   mysql_nbe, mysql_ansi, mysql_mssql  the same with NO_BACKSLASH_ESCAPES;
//              with ANSI_QUOTES ("..." a name); with MSSQL (ANSI_QUOTES and
//              [names] with ]] inside, MariaDB 10.4.5 on)
//   postgres   E'...' with backslash escapes, B'...' and X'...' without and
//              without '' inside, $tag$...$tag$ strings, nested /* */
//              comments, -- comments that end at CR or LF; a literal goes on
//              in its first part's reading where blanks and -- comments that
//              hold a line break lead to another quote; a number or $1 ends
//              before the letters or $ glued to it
//   postgres_nonstandard  as postgres with standard_conforming_strings off:
//              backslash escapes in every '...'
//   sqlite     [names], `names`, "..." names, /* */ that do not nest, x'...'
//              that ends at the first quote, and the variables $name(...),
//              @name(...), :name(...), #name(...) whose brackets hold any byte
//              but a blank (its driver refuses a statement with a variable
//              that nothing is bound to)
//   sqlserver  [names] with ]] inside, nested /* */ comments
//   oracle     q'[...]' and nq'...' quoting, /* */ that do not nest
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "nested_comment.h"

namespace seltobat::fuzz {

// kUnread: past the first NUL byte, which ends the statement for every
// driver (they pass it on as a C string).
enum class Read : unsigned char { kCode, kLiteral, kName, kComment, kUnread };

struct ReadByte {
  Read read = Read::kCode;
  size_t token = 0;  // where the literal, name or comment holding the byte begins
};

struct Dialect {
  const char* name;
  bool backslashInLiterals = false;    // \ escapes the next byte in '...' (and "..." strings)
  bool doubleQuotedStrings = false;    // "..." is a string, read as '...' is
  bool backtickNames = false;          // `...` with `` inside
  bool bracketNames = false;           // [...] (]] inside where doubledBracket)
  bool doubledBracket = false;         // ]] stands for ] inside [...]
  bool hashComments = false;           // # to the end of the line
  bool dashCommentNeedsBlank = false;  // -- is a comment only before a blank, control byte or end
  bool nestedComments = false;         // /* /* */ */
  bool crEndsLineComment = false;      // a -- comment ends at CR as at LF
  bool executableComments = false;     // /*! and /*M! hold code
  unsigned long serverVersion = 0;     // for /*!NNNNN: MariaDB 10.11.19 of the test servers
  bool escapeStringPrefix = false;     // E'...' with \ escapes
  // Letters of x'...' and b'...': no escapes, an end at the first quote; where
  // checked, the server refuses x'...' but with hex digits (an even count of
  // them where paired) and b'...' but with 0 and 1.
  std::string_view binaryPrefixes = {};
  bool binaryDigitsChecked = false;
  bool hexDigitsPaired = false;
  bool quoteContinuation = false;  // '...' <line break> '...' is one literal
  bool numbersEndTokens = false;   // 1e'x' is 1 and e'x'; 1$a$ is 1 and $a$
  bool dollarQuotes = false;       // $$...$$ and $tag$...$tag$
  bool tclVariables = false;       // $name(...) and the like are one token
  bool oracleQuotes = false;       // q'X...X' and nq'X...X'
  // Words that, glued to a quote, belong to the literal (any letter case):
  // N'...', X'...', B'...', U&'...'; and MySQL's character set introducer
  // _name'...'. Read by IntroducedQuote() only; ReadAs() reads them as words.
  std::vector<std::string_view> introducers = {};
  bool charsetIntroducer = false;
};

inline const std::vector<Dialect>& Dialects() {
  static const std::vector<Dialect> dialects = [] {
    Dialect mysql{"mysql"};
    mysql.backslashInLiterals = mysql.doubleQuotedStrings = mysql.backtickNames = true;
    mysql.hashComments = mysql.dashCommentNeedsBlank = mysql.executableComments = true;
    mysql.serverVersion = 101119;
    mysql.binaryPrefixes = "xXbB";
    mysql.binaryDigitsChecked = mysql.hexDigitsPaired = true;
    mysql.introducers = {"n", "x", "b"};
    mysql.charsetIntroducer = true;
    Dialect mysqlNbe = mysql;
    mysqlNbe.name = "mysql_nbe";
    mysqlNbe.backslashInLiterals = false;
    Dialect mysqlAnsi = mysql;
    mysqlAnsi.name = "mysql_ansi";
    mysqlAnsi.doubleQuotedStrings = false;
    Dialect mysqlMssql = mysqlAnsi;
    mysqlMssql.name = "mysql_mssql";
    mysqlMssql.bracketNames = mysqlMssql.doubledBracket = true;
    Dialect postgres{"postgres"};
    postgres.nestedComments = postgres.escapeStringPrefix = postgres.dollarQuotes = true;
    postgres.binaryPrefixes = "bBxX";
    postgres.binaryDigitsChecked = true;  // when it reads the statement, before running it
    postgres.quoteContinuation = postgres.numbersEndTokens = true;
    postgres.introducers = {"n", "u&"};  // b'...' and x'...' are bit strings, above
    postgres.crEndsLineComment = true;
    Dialect nonstandard = postgres;
    nonstandard.name = "postgres_nonstandard";
    nonstandard.backslashInLiterals = true;
    Dialect sqlite{"sqlite"};
    sqlite.backtickNames = sqlite.bracketNames = sqlite.tclVariables = true;
    sqlite.binaryPrefixes = "xX";
    sqlite.binaryDigitsChecked = sqlite.hexDigitsPaired = true;
    sqlite.introducers = {"x"};
    Dialect sqlserver{"sqlserver"};
    sqlserver.bracketNames = sqlserver.doubledBracket = sqlserver.nestedComments = true;
    sqlserver.introducers = {"n"};
    Dialect oracle{"oracle"};
    oracle.oracleQuotes = true;
    oracle.introducers = {"n"};
    return std::vector<Dialect>{mysql,       mysqlNbe, mysqlAnsi, mysqlMssql, postgres,
                                nonstandard, sqlite,   sqlserver, oracle};
  }();
  return dialects;
}

namespace detail {

inline bool WordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

inline bool Digit(char c) { return c >= '0' && c <= '9'; }

// Whether a token may begin at i: not in the middle of a word (or a $ name).
inline bool TokenStart(std::string_view sql, size_t i) {
  return i == 0 || !(WordByte(sql[i - 1]) || sql[i - 1] == '$');
}

// The quote that closes a quoted run whose inside begins at `from`; npos
// where none does.
inline size_t ClosingQuote(std::string_view sql, size_t from, char quote, bool backslash,
                           bool doubled = true) {
  for (size_t i = from; i < sql.size(); ++i) {
    if (backslash && sql[i] == '\\') {
      ++i;
    } else if (sql[i] == quote) {
      if (doubled && i + 1 < sql.size() && sql[i + 1] == quote) {
        ++i;
      } else {
        return i;
      }
    }
  }
  return std::string_view::npos;
}

inline size_t QuotedEnd(std::string_view sql, size_t from, char quote, bool backslash,
                        bool doubled = true) {
  const size_t close = ClosingQuote(sql, from, quote, backslash, doubled);
  return close == std::string_view::npos ? sql.size() : close + 1;
}

inline size_t Find(std::string_view sql, std::string_view what, size_t from) {
  const size_t at = sql.find(what, from);
  return at == std::string_view::npos ? sql.size() : at + what.size();
}

// PostgreSQL: the quote at which a literal closed just before `from` goes on,
// past blanks and -- comments that hold at least one CR or LF; npos where it
// does not. (A vertical tab is a blank from version 16 on; before, it is a
// syntax error wherever it stands outside literals, names and comments.)
inline size_t ContinuedAt(std::string_view sql, size_t from) {
  bool lineBreak = false;
  size_t j = from;
  while (j < sql.size()) {
    const char c = sql[j];
    if (c == '\n' || c == '\r') {
      lineBreak = true;
      ++j;
    } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      ++j;
    } else if (c == '-' && j + 1 < sql.size() && sql[j + 1] == '-') {
      while (j < sql.size() && sql[j] != '\n' && sql[j] != '\r') ++j;
    } else {
      break;
    }
  }
  return lineBreak && j < sql.size() && sql[j] == '\'' ? j : std::string_view::npos;
}

// MariaDB: the end of a /*!NNNNN comment that the server skips, `from` just
// past the digits; a /* inside ends at its first */, not at the outer one.
inline size_t SkippedVersionCommentEnd(std::string_view sql, size_t from) {
  size_t k = from;
  while (k + 1 < sql.size()) {
    if (sql[k] == '/' && sql[k + 1] == '*') {
      k = Find(sql, "*/", k + 2);
    } else if (sql[k] == '*' && sql[k + 1] == '/') {
      return k + 2;
    } else {
      ++k;
    }
  }
  return sql.size();
}

// SQLite: the end of a variable $name, @name, :name or #name that begins at
// i; TCL's forms with :: and a bracket, $a::b(any bytes but blanks), included.
// Without a name, or with a bracket that a blank comes before it closes, it is
// a token SQLite refuses (`legal` false).
inline size_t TclVariableEnd(std::string_view sql, size_t i, bool& legal) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t k = i + 1;
  size_t letters = 0;
  while (k < sql.size()) {
    if (WordByte(sql[k]) || sql[k] == '$') {
      ++letters;
      ++k;
    } else if (sql[k] == '(' && letters > 0) {
      do {
        ++k;
      } while (k < sql.size() && sql[k] != '\0' && !blank(sql[k]) && sql[k] != ')');
      if (k < sql.size() && sql[k] == ')') {
        ++k;
      } else {
        letters = 0;
      }
      break;
    } else if (sql[k] == ':' && k + 1 < sql.size() && sql[k + 1] == ':') {
      k += 2;
    } else {
      break;
    }
  }
  legal = letters > 0;
  return k;
}

}  // namespace detail

// Where a word at i that the dialect reads as part of a literal (N'...',
// _utf8mb4'...') is followed by its quote; 0 where there is no such word.
inline size_t IntroducedQuote(const Dialect& d, std::string_view sql, size_t i) {
  using detail::TokenStart;
  using detail::WordByte;
  if (!TokenStart(sql, i)) return 0;
  size_t j = i;
  std::string word;
  while (j < sql.size() && (WordByte(sql[j]) || (sql[j] == '&' && word == "u"))) {
    const char c = sql[j++];
    word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (j >= sql.size() || sql[j] != '\'' || word.empty()) return 0;
  for (std::string_view introducer : d.introducers) {
    if (word == introducer) return j;
  }
  // A character set's name is ASCII letters and digits (_latin1, _utf8mb4).
  const bool charset =
      word.size() > 1 && word[0] == '_' &&
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", 1) == std::string::npos;
  return d.charsetIntroducer && charset ? j : 0;
}

// `refused`, where given, is set to where the first token begins that the
// server or its driver refuses, so that nothing runs from there on (npos
// where none): PostgreSQL's $ that begins neither a dollar quote nor $1,
// constants side by side, a number or $1 with a letter glued to it, bad bit
// strings; MariaDB's and SQLite's bad x'...' and b'...'; SQLite's variables,
// to which nothing is bound.
inline std::vector<ReadByte> ReadAs(const Dialect& d, std::string_view sql,
                                    size_t* refused = nullptr) {
  using detail::ClosingQuote;
  using detail::Digit;
  using detail::Find;
  using detail::QuotedEnd;
  using detail::WordByte;
  std::vector<ReadByte> bytes(sql.size());
  const size_t nul = sql.find('\0');
  if (nul != std::string_view::npos) {
    for (size_t k = nul; k < sql.size(); ++k) bytes[k] = {Read::kUnread, nul};
    sql = sql.substr(0, nul);
  }
  size_t firstRefused = std::string_view::npos;
  const auto refuse = [&](size_t at) { firstRefused = std::min(firstRefused, at); };
  const auto mark = [&](size_t from, size_t to, Read read, size_t token) {
    for (size_t k = from; k < to && k < sql.size(); ++k) bytes[k] = {read, token};
  };
  const auto at = [&](size_t i) { return i < sql.size() ? sql[i] : '\0'; };
  // A '...' literal whose inside begins at `from`, marked from `start` on;
  // PostgreSQL's further parts, read as the first, belong to it, the blanks
  // and comments between them do not. Gives its end.
  const auto literal = [&](size_t start, size_t from, bool backslash, bool doubled) {
    mark(start, from, Read::kLiteral, start);  // prefix and opening quote
    for (;;) {
      const size_t close = ClosingQuote(sql, from, '\'', backslash, doubled);
      if (close == std::string_view::npos) {
        mark(from, sql.size(), Read::kLiteral, start);
        return sql.size();
      }
      mark(from, close + 1, Read::kLiteral, start);
      const size_t next =
          d.quoteContinuation ? detail::ContinuedAt(sql, close + 1) : std::string_view::npos;
      if (next == std::string_view::npos) return close + 1;
      for (size_t k = close + 1; k < next;) {
        if (sql[k] == '-') {
          size_t lineEnd = k;
          while (lineEnd < next && sql[lineEnd] != '\n' && sql[lineEnd] != '\r') ++lineEnd;
          mark(k, lineEnd, Read::kComment, k);
          k = lineEnd;
        } else {
          mark(k, k + 1, Read::kCode, k);
          ++k;
        }
      }
      mark(next, next + 1, Read::kLiteral, start);
      from = next + 1;
    }
  };
  bool inExecutable = false;  // inside MariaDB's /*! ... */
  bool glued = false;         // the token before ends in a word that a letter or $ goes on
  // PostgreSQL: the token before is a constant (a literal, a number, $1), which
  // no rule has side by side with a literal or $1.
  bool constantBefore = false;
  const auto sideBySide = [&](size_t at) {
    if (d.dollarQuotes && constantBefore) refuse(at);
  };
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    size_t end = i + 1;
    Read read = Read::kCode;
    bool word = false;
    bool constant = false;
    if (c == '\'') {
      sideBySide(i);
      i = literal(i, i + 1, d.backslashInLiterals, true);
      glued = false;
      constantBefore = true;
      continue;
    }
    if (d.escapeStringPrefix && (c == 'e' || c == 'E') && at(i + 1) == '\'' && !glued) {
      sideBySide(i);
      i = literal(i, i + 2, true, true);
      glued = false;
      constantBefore = true;
      continue;
    }
    if (!glued && at(i + 1) == '\'' && d.binaryPrefixes.find(c) != std::string_view::npos) {
      const size_t end = literal(i, i + 2, false, false);
      if (d.binaryDigitsChecked) {
        // The digits of all its parts; unclosed, it is refused anyway.
        const bool hex = c == 'x' || c == 'X';
        const std::string_view allowed = hex ? "0123456789abcdefABCDEF" : "01";
        bool fine = end - 1 > i + 1 && sql[end - 1] == '\'';
        size_t digits = 0;
        for (size_t k = i + 2; fine && k + 1 < end; ++k) {
          if (bytes[k].read != Read::kLiteral || sql[k] == '\'') continue;
          fine = allowed.find(sql[k]) != std::string_view::npos;
          ++digits;
        }
        if (!fine || (hex && d.hexDigitsPaired && digits % 2 != 0)) refuse(i);
        // PostgreSQL: B'1''0' is two literals side by side, which no rule has.
        if (d.quoteContinuation && at(end) == '\'') refuse(i);
      }
      sideBySide(i);
      i = end;
      glued = false;
      constantBefore = true;
      continue;
    }
    if (d.oracleQuotes && !glued &&
        ((c == 'q' || c == 'Q') ||
         ((c == 'n' || c == 'N') && (at(i + 1) == 'q' || at(i + 1) == 'Q'))) &&
        at(i + (c == 'n' || c == 'N' ? 2 : 1)) == '\'' &&
        at(i + (c == 'n' || c == 'N' ? 3 : 2)) != '\0') {
      read = Read::kLiteral;
      const size_t open = i + (c == 'n' || c == 'N' ? 3 : 2);
      const char delimiter = sql[open];
      const char close = delimiter == '['   ? ']'
                         : delimiter == '{' ? '}'
                         : delimiter == '(' ? ')'
                         : delimiter == '<' ? '>'
                                            : delimiter;
      end = Find(sql, std::string{close, '\''}, open + 1);
    } else if (c == '"') {
      read = d.doubleQuotedStrings ? Read::kLiteral : Read::kName;
      end = QuotedEnd(sql, i + 1, '"', d.doubleQuotedStrings && d.backslashInLiterals);
    } else if (d.backtickNames && c == '`') {
      read = Read::kName;
      end = QuotedEnd(sql, i + 1, '`', false);
    } else if (d.bracketNames && c == '[') {
      read = Read::kName;
      end = d.doubledBracket ? QuotedEnd(sql, i + 1, ']', false) : Find(sql, "]", i + 1);
    } else if (d.dollarQuotes && c == '$' && !glued) {
      sideBySide(i);
      constant = true;
      size_t tagEnd = i + 1;
      if (Digit(at(tagEnd))) {
        // $1: a parameter, over before anything glued to it (a letter: an
        // error from version 15 on)
        while (Digit(at(tagEnd))) ++tagEnd;
        end = tagEnd;
        if (end < sql.size() && WordByte(sql[end])) refuse(i);
      } else {
        while (tagEnd < sql.size() && WordByte(sql[tagEnd])) ++tagEnd;
        if (at(tagEnd) == '$') {
          read = Read::kLiteral;
          end = Find(sql, sql.substr(i, tagEnd + 1 - i), tagEnd + 1);
        } else {
          refuse(i);
        }
      }
    } else if (d.tclVariables && !glued && (c == '$' || c == '@' || c == ':' || c == '#')) {
      // A variable; nothing is bound to it, so the driver refuses the
      // statement ("parameter marker count incorrect"), as SQLite refuses
      // one that is not finished.
      bool legal = true;
      end = detail::TclVariableEnd(sql, i, legal);
      refuse(i);
    } else if (d.tclVariables && c == '?') {
      while (Digit(at(end))) ++end;
      refuse(i);
    } else if (c == '-' && at(i + 1) == '-' &&
               (!d.dashCommentNeedsBlank || i + 2 >= sql.size() ||
                static_cast<unsigned char>(sql[i + 2]) <= ' ' || sql[i + 2] == 127)) {
      read = Read::kComment;
      end = Find(sql, "\n", i + 2);
      if (d.crEndsLineComment) end = std::min(end, Find(sql, "\r", i + 2));
    } else if (d.hashComments && c == '#') {
      read = Read::kComment;
      end = Find(sql, "\n", i + 1);
    } else if (c == '/' && at(i + 1) == '*') {
      read = Read::kComment;
      if (d.executableComments && (at(i + 2) == '!' || (at(i + 2) == 'M' && at(i + 3) == '!'))) {
        const bool mariaMark = at(i + 2) == 'M';
        const size_t from = i + (mariaMark ? 4 : 3);
        size_t digits = 0;
        unsigned long version = 0;
        while (digits < 6 && Digit(at(from + digits))) {
          version = version * 10 + static_cast<unsigned long>(at(from + digits) - '0');
          ++digits;
        }
        if (digits < 5) digits = 0;  // no version: the digits are code
        const bool code = digits == 0 || (version <= d.serverVersion &&
                                          (version < 50700 || version > 99999 || mariaMark));
        if (code) {
          end = from + digits;  // the mark only; what follows is code
          inExecutable = true;
        } else {
          end = detail::SkippedVersionCommentEnd(sql, from + digits);
        }
      } else if (d.nestedComments) {
        end = NestedCommentEnd(sql, i + 2);
      } else {
        end = Find(sql, "*/", i + 2);
      }
    } else if (inExecutable && c == '*' && at(i + 1) == '/') {
      read = Read::kComment;
      end = i + 2;
      inExecutable = false;
    } else if (d.numbersEndTokens && Digit(c)) {
      // A number, and an exponent only with its digits; what follows is a
      // token of its own. A letter right after it is an error from version
      // 15 on ("trailing junk"); a dollar quote or $1 right after it is one
      // in every version (no rule has a number and a string side by side).
      while (Digit(at(end))) ++end;
      size_t exponent = end;
      if (at(exponent) == 'e' || at(exponent) == 'E') {
        ++exponent;
        if (at(exponent) == '+' || at(exponent) == '-') ++exponent;
        if (Digit(at(exponent))) {
          while (Digit(at(exponent))) ++exponent;
          end = exponent;
        }
      }
      if (end < sql.size() && (WordByte(sql[end]) || sql[end] == '$')) refuse(i);
      constant = true;
    } else if (WordByte(c) || c == '$') {
      // A word is one token: a quote right after it is not its prefix.
      while (end < sql.size() && (WordByte(sql[end]) || sql[end] == '$')) ++end;
      word = true;
    }
    mark(i, end, read, i);
    glued = word;
    constantBefore = constant;
    i = end;
  }
  if (refused != nullptr) *refused = firstRefused;
  return bytes;
}

}  // namespace seltobat::fuzz
