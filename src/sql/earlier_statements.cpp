/*
 * Judges a text of several statements by its tokens, without parsing the grammar.
 * EarlierStatementsOnlyRead feeds words, quoted names and other code to a StatementScan, asks it
 * for a verdict at each ";" in code and then starts a fresh one. The statement that holds `at` is
 * therefore not judged, and a text without an earlier ";" passes.
 */
#include "sql/earlier_statements.h"

#include <string>

#include "common/text.h"

namespace seltobat {
namespace {

// Words that may stand before "(" in a query without calling anything.
constexpr std::string_view kQueryWords[] = {
    "all",     "and",    "any",    "as",     "between", "by",        "case", "else",
    "except",  "exists", "from",   "having", "in",      "intersect", "is",   "join",
    "lateral", "like",   "not",    "on",     "or",      "select",    "some", "then",
    "union",   "using",  "values", "when",   "where",   "with",
};

bool IsQueryWord(std::string_view word) {
  const std::string lower = LowerAscii(word);
  for (std::string_view known : kQueryWords) {
    if (lower == known) return true;
  }
  return false;
}

// One statement's tokens, from its first to its ";".
class StatementScan {
 public:
  void Word(std::string_view word) {
    // Only a word that is the statement's very first code counts: "(select 1)" leaves first_ empty
    // and so does not pass as reading.
    if (first_.empty() && !sawCode_) first_ = LowerAscii(word);
    sawCode_ = true;
    last_ = word;
    lastIsWord_ = true;
  }
  void Quoted() {
    sawCode_ = true;
    lastIsWord_ = true;  // a quoted name before "(" calls a function too
    // Empty marks the name as quoted, so that a quoted "in" is not looked up as a query word.
    last_ = {};
  }
  void Other(char c) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') return;
    sawCode_ = true;
    if (c == '(' && lastIsWord_ && (last_.empty() || !IsQueryWord(last_))) calls_ = true;
    lastIsWord_ = false;
  }
  bool OnlyReads() const {
    return !sawCode_ || ((first_ == "select" || first_ == "with") && !calls_);
  }

 private:
  std::string first_;
  std::string_view last_;
  bool sawCode_ = false;
  bool lastIsWord_ = false;
  bool calls_ = false;
};

}  // namespace

bool EarlierStatementsOnlyRead(const SqlReader& reader, std::string_view sql, size_t at) {
  StatementScan scan;
  LexState state;
  size_t pos = 0;
  while (pos < at) {
    const SqlToken token = NextToken(reader, sql, pos, state);
    const char c = sql[pos];
    if (token.kind == TokenKind::kCode && IsWordByte(reader, static_cast<unsigned char>(c))) {
      size_t end = pos;
      while (end < at && IsWordByte(reader, static_cast<unsigned char>(sql[end]))) ++end;
      // A word glued to a quote is a literal's prefix: the literal follows.
      scan.Word(sql.substr(pos, end - pos));
      pos = end;
      continue;
    }
    if (token.kind == TokenKind::kCode && c == ';') {
      if (!scan.OnlyReads()) return false;
      scan = StatementScan();
    } else if (token.kind == TokenKind::kCode) {
      scan.Other(c);
    } else if (token.kind == TokenKind::kName) {
      scan.Quoted();
    } else if (token.kind == TokenKind::kLiteral) {
      // A literal is code but no word, so a "(" after it is no call.
      scan.Other('\'');
    }
    pos = token.end;
  }
  return true;
}

bool SeveralStatements(const SqlReader& reader, std::string_view sql) {
  LexState state;
  bool ended = false;  // a ";" in code stood before
  for (size_t pos = 0; pos < sql.size();) {
    const SqlToken token = NextToken(reader, sql, pos, state);
    const bool comment =
        token.kind == TokenKind::kLineComment || token.kind == TokenKind::kBlockComment;
    const bool blank =
        token.kind == TokenKind::kCode && static_cast<unsigned char>(sql[token.begin]) <= ' ';
    // A further ";" only sets `ended` again, so "select 1;;" is one statement; ";select 1" gives
    // true, as the empty statement in front counts.
    if (token.kind == TokenKind::kCode && sql[token.begin] == ';') {
      ended = true;
    } else if (ended && !comment && !blank) {
      return true;
    }
    pos = token.end;
  }
  return false;
}

}  // namespace seltobat
