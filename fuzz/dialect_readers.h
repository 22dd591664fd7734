// How real databases read a statement, one reader per dialect, written apart
// from the tool's scanner and from sql_contexts.h: for every byte, whether it
// stands in code, in a literal (and which one), in a quoted name or in a
// comment. Each follows its database's lexer where it differs from standard
// SQL:
//   mysql      '...' and "..." strings with backslash escapes, `names`, # and
//              "-- " comments (two dashes and a blank or control byte), /* */ that do not
//              nest, /*! ... */ and /*M! ... */ whose content is code
//   postgres   E'...' with backslash escapes, B'...' and X'...' without, $tag$...$tag$ strings,
//   nested
//              /* */ comments, -- comments that end at CR or LF
//   postgres_nonstandard  as postgres with standard_conforming_strings off:
//              backslash escapes in every '...'
//   sqlite     [names], `names`, "..." names, /* */ that do not nest
//   sqlserver  [names] with ]] inside, nested /* */ comments
//   oracle     q'[...]' and nq'...' quoting, /* */ that do not nest
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace seltobat::fuzz {

enum class Read : unsigned char { kCode, kLiteral, kName, kComment };

struct ReadByte {
  Read read = Read::kCode;
  size_t token = 0;  // where the literal, name or comment holding the byte begins
};

struct Dialect {
  const char* name;
  bool backslashInLiterals = false;    // \ escapes the next byte in '...'
  bool doubleQuotedStrings = false;    // "..." is a string with \ escapes
  bool backtickNames = false;          // `...` with `` inside
  bool bracketNames = false;           // [...] (]] inside where doubledBracket)
  bool doubledBracket = false;         // ]] stands for ] inside [...]
  bool hashComments = false;           // # to the end of the line
  bool dashCommentNeedsBlank = false;  // -- is a comment only before a blank or control byte
  bool nestedComments = false;         // /* /* */ */
  bool crEndsLineComment = false;      // a -- comment ends at CR as at LF
  bool executableComments = false;     // /*! and /*M! hold code
  bool escapeStringPrefix = false;     // E'...' with \ escapes
  bool dollarQuotes = false;           // $$...$$ and $tag$...$tag$
  bool oracleQuotes = false;           // q'X...X' and nq'X...X'
};

inline const std::vector<Dialect>& Dialects() {
  static const std::vector<Dialect> dialects = [] {
    Dialect mysql{"mysql"};
    mysql.backslashInLiterals = mysql.doubleQuotedStrings = mysql.backtickNames = true;
    mysql.hashComments = mysql.dashCommentNeedsBlank = mysql.executableComments = true;
    Dialect postgres{"postgres"};
    postgres.nestedComments = postgres.escapeStringPrefix = postgres.dollarQuotes = true;
    postgres.crEndsLineComment = true;
    Dialect nonstandard = postgres;
    nonstandard.name = "postgres_nonstandard";
    nonstandard.backslashInLiterals = true;
    Dialect sqlite{"sqlite"};
    sqlite.backtickNames = sqlite.bracketNames = true;
    Dialect sqlserver{"sqlserver"};
    sqlserver.bracketNames = sqlserver.doubledBracket = sqlserver.nestedComments = true;
    Dialect oracle{"oracle"};
    oracle.oracleQuotes = true;
    return std::vector<Dialect>{mysql, postgres, nonstandard, sqlite, sqlserver, oracle};
  }();
  return dialects;
}

namespace detail {

inline bool WordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether a token may begin at i: not in the middle of a word (or a $ name).
inline bool TokenStart(std::string_view sql, size_t i) {
  return i == 0 || !(WordByte(sql[i - 1]) || sql[i - 1] == '$');
}

inline size_t QuotedEnd(std::string_view sql, size_t from, char quote, bool backslash) {
  for (size_t i = from; i < sql.size(); ++i) {
    if (backslash && sql[i] == '\\') {
      ++i;
    } else if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        ++i;
      } else {
        return i + 1;
      }
    }
  }
  return sql.size();
}

inline size_t Find(std::string_view sql, std::string_view what, size_t from) {
  const size_t at = sql.find(what, from);
  return at == std::string_view::npos ? sql.size() : at + what.size();
}

}  // namespace detail

inline std::vector<ReadByte> ReadAs(const Dialect& d, std::string_view sql) {
  using detail::Find;
  using detail::QuotedEnd;
  using detail::TokenStart;
  using detail::WordByte;
  std::vector<ReadByte> bytes(sql.size());
  const auto mark = [&](size_t from, size_t to, Read read) {
    for (size_t k = from; k < to && k < sql.size(); ++k) bytes[k] = {read, from};
  };
  const auto at = [&](size_t i) { return i < sql.size() ? sql[i] : '\0'; };
  bool inExecutable = false;  // inside MySQL's /*! ... */
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    size_t end = i + 1;
    Read read = Read::kCode;
    if (c == '\'') {
      read = Read::kLiteral;
      end = QuotedEnd(sql, i + 1, '\'', d.backslashInLiterals);
    } else if (d.escapeStringPrefix && (c == 'e' || c == 'E') && at(i + 1) == '\'' &&
               TokenStart(sql, i)) {
      read = Read::kLiteral;
      end = QuotedEnd(sql, i + 2, '\'', true);
    } else if (d.escapeStringPrefix && TokenStart(sql, i) &&
               (c == 'b' || c == 'B' || c == 'x' || c == 'X') && at(i + 1) == '\'') {
      // PostgreSQL's bit strings read no backslash escapes, whatever the setting.
      read = Read::kLiteral;
      end = QuotedEnd(sql, i + 2, '\'', false);
    } else if (d.oracleQuotes && TokenStart(sql, i) &&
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
      end = QuotedEnd(sql, i + 1, '"', d.doubleQuotedStrings);
    } else if (d.backtickNames && c == '`') {
      read = Read::kName;
      end = QuotedEnd(sql, i + 1, '`', false);
    } else if (d.bracketNames && c == '[') {
      read = Read::kName;
      end = d.doubledBracket ? QuotedEnd(sql, i + 1, ']', false) : Find(sql, "]", i + 1);
    } else if (d.dollarQuotes && c == '$' && TokenStart(sql, i)) {
      size_t tagEnd = i + 1;
      if (tagEnd < sql.size() && !(sql[tagEnd] >= '0' && sql[tagEnd] <= '9')) {
        while (tagEnd < sql.size() && WordByte(sql[tagEnd])) ++tagEnd;
      }
      if (at(tagEnd) == '$') {
        read = Read::kLiteral;
        end = Find(sql, sql.substr(i, tagEnd + 1 - i), tagEnd + 1);
      }
    } else if (c == '-' && at(i + 1) == '-' &&
               (!d.dashCommentNeedsBlank ||
                (i + 2 < sql.size() &&
                 (static_cast<unsigned char>(sql[i + 2]) <= ' ' || sql[i + 2] == 127)))) {
      read = Read::kComment;
      end = Find(sql, "\n", i + 2);
      if (d.crEndsLineComment) end = std::min(end, Find(sql, "\r", i + 2));
    } else if (d.hashComments && c == '#') {
      read = Read::kComment;
      end = Find(sql, "\n", i + 1);
    } else if (c == '/' && at(i + 1) == '*') {
      read = Read::kComment;
      if (d.executableComments && (at(i + 2) == '!' || (at(i + 2) == 'M' && at(i + 3) == '!'))) {
        end = i + (at(i + 2) == '!' ? 3 : 4);  // the mark only; what follows is code
        inExecutable = true;
      } else if (d.nestedComments) {
        int depth = 1;
        end = i + 2;
        while (depth > 0 && end < sql.size()) {
          if (sql.substr(end).starts_with("/*")) {
            ++depth;
            end += 2;
          } else if (sql.substr(end).starts_with("*/")) {
            --depth;
            end += 2;
          } else {
            ++end;
          }
        }
        end = std::min(end, sql.size());
      } else {
        end = Find(sql, "*/", i + 2);
      }
    } else if (inExecutable && c == '*' && at(i + 1) == '/') {
      read = Read::kComment;
      end = i + 2;
      inExecutable = false;
    } else if (WordByte(c) || c == '$') {
      // A word is one token: a quote right after it is not its prefix.
      while (end < sql.size() && (WordByte(sql[end]) || sql[end] == '$')) ++end;
    }
    mark(i, end, read);
    i = end;
  }
  return bytes;
}

}  // namespace seltobat::fuzz
