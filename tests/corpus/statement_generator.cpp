#include "statement_generator.h"

#include <algorithm>

#include "injection_corpus.h"
#include "injection_judge.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

constexpr char kPlaceholder[] = "$parm01";
// In a token: what stands between two of these is a line of its own.
constexpr char kAlone = '\x02';
// At the end of a token: its line ends there.
constexpr char kLineEnd = '\x03';

struct Row {
  int kdnr;
  std::string name, ort;
};

// tests/data/schema.sql
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {123, "Meier & Soehne", "Bonn"},
      {124, "O'Brien", "Koeln"},
      {125, "100% \"echt\" <gut> | ^a", "Berlin"},
      {126, "", "Leer"},
      {127, "Zeile1\nZeile2", "Bonn"},
      {128, "  Blanks  ", "Bonn"},
  };
  return rows;
}

// Bits of text that some reading or some driver takes for more than text.
const std::vector<std::string>& TextBits() {
  static const std::vector<std::string> bits = {"it's",
                                                "O'Brien",
                                                "a",
                                                "\\",
                                                "\\'",
                                                "C:\\",
                                                "\"",
                                                "\"\"",
                                                "`",
                                                "[x]",
                                                "]",
                                                "?",
                                                "??",
                                                "{fn UCASE('x')}",
                                                "{d '2024-01-02'}",
                                                "{",
                                                "}",
                                                ";",
                                                "$",
                                                "$$",
                                                "$q$",
                                                "$1",
                                                "-- ",
                                                "--",
                                                "#",
                                                "/*",
                                                "*/",
                                                "/*!",
                                                "%",
                                                "_",
                                                ":x",
                                                "@v",
                                                "&",
                                                "U&",
                                                "E'",
                                                "N'",
                                                "\r",
                                                " ",
                                                "''",
                                                "x",
                                                "'",
                                                "\\\\",
                                                "{oj",
                                                "{call x}",
                                                "\t"};
  return bits;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The quoted forms a key value can stand in on the data source.
std::vector<std::string> KeyForms(const Reading& r) {
  std::vector<std::string> forms = {"plain", "plain", "plain"};
  if (r.engine == "pg") {
    forms.insert(forms.end(), {"E", "e", "N", "n", "dollar", "tag", "continued"});
    if (r.unicodeStrings) forms.insert(forms.end(), {"U&", "u&"});
  }
  if (r.engine == "maria") {
    forms.insert(forms.end(), {"N", "n", "_utf8mb4", "_UTF8MB4", "continued"});
    if (!r.doubleQuoteNames) forms.insert(forms.end(), {"dq", "dq"});
  }
  return forms;
}

// Every literal form of the data source, the key value's and those without
// text.
std::vector<std::string> LiteralForms(const Reading& r) {
  std::vector<std::string> forms = KeyForms(r);
  forms.insert(forms.end(), {"X", "x"});
  if (r.engine != "sqlite") forms.insert(forms.end(), {"B", "b"});
  if (r.engine == "maria") forms.push_back("_latin1");
  return forms;
}

}  // namespace

Reading ReadingOf(const std::string& backend) {
  Reading r;
  r.backend = backend;
  r.engine = EngineOf(backend);
  if (r.engine == "pg") {
    r.backslashEscapes = backend == "pg_nonstd";
    r.unicodeStrings = !r.backslashEscapes;
  } else if (r.engine == "maria") {
    r.backslashEscapes = !Has(backend, "nbe");
    r.doubleQuoteNames = backend == "maria_ansi" || backend == "maria_mssql";
    r.bracketNames = backend == "maria_mssql";
  } else {
    r.bracketNames = true;
  }
  return r;
}

std::string DataLiteral(const Reading& reading, const std::string& text) {
  return test::DataLiteral(reading.engine, reading.backslashEscapes, text);
}

namespace {

// An empty key value or a plain number: optional sign, digits, at most one ".".
bool PlainNumber(const std::string& key) {
  size_t i = !key.empty() && (key[0] == '-' || key[0] == '+') ? 1 : 0;
  size_t digits = 0, dots = 0;
  for (; i < key.size(); ++i) {
    if (key[i] == '.') {
      ++dots;
    } else if (key[i] >= '0' && key[i] <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return key.empty() || (digits > 0 && dots <= 1);
}

}  // namespace

std::string GeneratedStatement::Reference(const Reading& reading, const std::string& key) const {
  if (!keyInReference) return refBefore + refAfter;
  // In code a number is its own literal; blanks keep it from joining "-" into "--".
  if (keyInCode && PlainNumber(key)) return refBefore + " " + key + " " + refAfter;
  const std::string literal = DataLiteral(reading, textBefore + key + textAfter);
  if (!referenceCast.empty())
    return refBefore + "CAST(" + literal + " AS " + referenceCast + ")" + refAfter;
  return refBefore + literal + refAfter;
}

StatementGenerator::StatementGenerator(Reading reading, uint64_t seed)
    : reading_(std::move(reading)), rng_(seed) {}

std::string StatementGenerator::Text(size_t maxBits) {
  std::string text;
  for (size_t n = Pick(maxBits + 1); n > 0; --n) text += OneOf(TextBits());
  return text;
}

std::string StatementGenerator::Case(const std::string& word) {
  std::string cased = word;
  for (char& c : cased) {
    if (Chance(30)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return cased;
}

namespace {

// The body of a quoted literal: the quote doubled or, where backslashes
// escape, sometimes escaped; backslashes doubled where they escape.
template <typename Chance>
std::string Body(const std::string& text, char quote, bool escapes, Chance chance) {
  std::string body;
  for (char c : text) {
    if (c == quote) {
      body += escapes && chance(40) ? std::string("\\") + c : std::string(2, c);
    } else if (c == '\\' && escapes) {
      body += "\\\\";
    } else {
      body += c;
    }
  }
  return body;
}

}  // namespace

// A literal of form with that text, split at the placeholder when split is
// set (text before, "$parm01", after); empty where the form cannot hold it.
std::string StatementGenerator::Encoded(const std::string& form, const std::string& text) {
  const auto chance = [this](unsigned percent) { return Chance(percent); };
  const bool esc = reading_.backslashEscapes;
  const size_t at = text.find(kPlaceholder);
  const bool split = at != std::string::npos;
  std::string before = split ? text.substr(0, at) : text;
  std::string after = split ? text.substr(at + sizeof kPlaceholder - 1) : "";
  const auto quoted = [&](const std::string& prefix, char quote, bool escapes) {
    std::string literal = prefix + quote + Body(before, quote, escapes, chance);
    if (split) literal += kPlaceholder + Body(after, quote, escapes, chance);
    return literal + quote;
  };
  if (form == "plain") return quoted("", '\'', esc);
  if (form == "E" || form == "e") return quoted(form, '\'', true);
  if (form == "N" || form == "n" || form[0] == '_') return quoted(form, '\'', esc);
  if (form == "dq") return quoted("", '"', esc);
  if (form == "U&" || form == "u&") {
    // The backslash starts a Unicode escape: doubled it stands for itself.
    before = Replaced(before, "\\", "\\\\");
    after = Replaced(after, "\\", "\\\\");
    return quoted(form, '\'', false);
  }
  if (form == "dollar" || form == "tag") {
    const std::string delimiter = form == "dollar" ? "$$" : OneOf<std::string>({"$q$", "$Tag_1$"});
    // Neither part may end the literal, nor join with the placeholder or
    // the closing delimiter into one.
    if (Has(before, delimiter) || (after + delimiter).find(delimiter) != after.size() ||
        (!before.empty() && before.back() == '$') || (!after.empty() && after[0] == '$') ||
        (!split && !before.empty() && before[0] == '$')) {
      return "";
    }
    return delimiter + before + (split ? kPlaceholder + after : "") + delimiter;
  }
  if (form == "continued") {
    // One literal over a line break: PostgreSQL continues it, MariaDB joins
    // adjacent literals.
    const size_t cut = Pick(before.size() + 1);
    const std::string gap = reading_.engine == "pg" ? OneOf<std::string>({"\r", " \r ", "\r\t"})
                                                    : OneOf<std::string>({" ", "\r", " \r "});
    std::string literal = "'" + Body(before.substr(0, cut), '\'', esc, chance) + "'" + gap + "'" +
                          Body(before.substr(cut), '\'', esc, chance);
    if (split) literal += kPlaceholder + Body(after, '\'', esc, chance);
    return literal + "'";
  }
  if (split) return "";
  if (form == "X" || form == "x") {
    std::string hex;
    for (size_t n = 1 + Pick(4); n > 0; --n)
      hex += OneOf<std::string>({"41", "27", "5C", "2d", "00"});
    return form + "'" + hex + "'";
  }
  if (form == "B" || form == "b") {
    std::string bits;
    for (size_t n = 1 + Pick(8); n > 0; --n) bits += Chance(50) ? "1" : "0";
    return form + "'" + bits + "'";
  }
  return "";
}

// A literal of any form with text of bits; in a comment (a MariaDB
// executable comment, a comment elsewhere) it must not end or open one.
std::string StatementGenerator::Literal(bool forComment) {
  for (;;) {
    std::string literal = Encoded(OneOf(LiteralForms(reading_)), Text(3));
    if (literal.empty()) continue;
    if (forComment && (Has(literal, "*/") || Has(literal, "\r") ||
                       (reading_.engine == "pg" && Has(literal, "/*")))) {
      continue;
    }
    return literal;
  }
}

// A quoted name of the data source with quotes of every style inside.
std::string StatementGenerator::Name() {
  std::string text = OneOf<std::string>({"Kunde's Name", "a\"b", "x`y", "[z", "?", "{fn x}", "k;d",
                                         "$", "-- c", "/*", "#", "\\", "N'x'"});
  if (Chance(30)) text += OneOf<std::string>({"'", "\"", "`", "?", "$1"});
  std::vector<std::string> styles;
  if (reading_.doubleQuoteNames || reading_.engine == "maria") styles.push_back("dq");
  if (reading_.engine != "pg") styles.push_back("bt");
  if (reading_.bracketNames && !Has(text, "]")) styles.push_back("br");
  const std::string style = OneOf(styles);
  if (style == "bt") return "`" + Replaced(text, "`", "``") + "`";
  if (style == "br") return "[" + text + "]";
  if (!reading_.doubleQuoteNames) {
    // MariaDB's "..." string as a column alias
    return "\"" + Body(text, '"', reading_.backslashEscapes, [](unsigned) { return false; }) + "\"";
  }
  return "\"" + Replaced(text, "\"", "\"\"") + "\"";
}

// A block comment that every reading of the data source closes where it ends.
std::string StatementGenerator::Comment() {
  for (;;) {
    const std::string content = Text(4), inner = Text(1);
    if (Has(content, "*/") || Has(inner, "*/")) continue;
    if (reading_.engine == "pg") {
      if (Has(content, "/*") || Has(inner, "/*")) continue;
      if (Chance(30)) return "/* " + content + " /* " + inner + " */ */";
    }
    return "/* " + content + " */";
  }
}

std::string StatementGenerator::LineCommentText() {
  for (;;) {
    std::string text = Text(3);
    if (reading_.engine == "pg" && Has(text, "\r")) continue;
    return text;
  }
}

// A line comment with text; its line ends after it.
std::string StatementGenerator::LineComment(const std::string& text) {
  std::vector<std::string> marks = {"-- ", "--\x01", "--\t", "--"};
  if (reading_.engine == "maria") marks.insert(marks.end(), {"#", "# "});
  std::string mark = OneOf(marks);
  // MariaDB reads "--" as a comment only before a blank or a control character.
  if (mark == "--" && reading_.engine == "maria" && !text.empty() &&
      static_cast<unsigned char>(text[0]) > ' ') {
    mark = "-- ";
  }
  return mark + text + kLineEnd;
}

// A condition that holds for every record; in a comment it must not end or
// open one.
std::string StatementGenerator::NeutralCondition(bool forComment) {
  switch (Pick(9)) {
    case 0:
    case 1:
    case 2: {
      const std::string literal = Literal(forComment);
      return literal + " = " + literal;
    }
    case 3:
      return OneOf<std::string>({"kdnr = kdnr", "1 = 1", "kdnr > 0", "(kdnr > 0 OR name = 'x')"});
    case 4:
      return OneOf<std::string>(
          {"{fn ABS(-1)} = 1", "{d '2024-01-02'} = {d '2024-01-02'}", "{fn ABS(kdnr)} = kdnr"});
    case 5:
      if (reading_.engine == "maria") return OneOf<std::string>({"2 = 1--1", "kdnr = kdnr--0"});
      return "kdnr = kdnr";
    case 6: {
      std::vector<std::string> names;
      if (reading_.doubleQuoteNames) names.push_back("\"kdnr\"");
      if (reading_.engine != "pg") names.push_back("`kdnr`");
      if (reading_.bracketNames) names.push_back("[kdnr]");
      if (names.empty()) return "kdnr = kdnr";
      return OneOf(names) + " = " + OneOf(names);
    }
    case 7:
      return Literal(forComment) + " IS NOT NULL";
    default: {
      const std::string literal = Literal(forComment);
      return "(" + literal + " = " + literal + " OR 1 = 1)";
    }
  }
}

GeneratedStatement StatementGenerator::Next() {
  GeneratedStatement g;
  const bool pg = reading_.engine == "pg", maria = reading_.engine == "maria";

  // The key condition: "before $parm01 after" as the statement holds it, and
  // the reference's text around the key value's literal.
  std::string keyCondition, refCondBefore, refCondAfter;
  if (Chance(30)) {
    const std::vector<std::pair<std::string, std::string>> code = {
        {"kdnr = ", ""}, {"", " = kdnr"}, {"kdnr IN (", ")"}, {"kdnr = 0-", "-0"}};
    const auto& [before, after] = OneOf(code);
    keyCondition = before + kPlaceholder + after;
    refCondBefore = before;
    refCondAfter = after;
    if (Chance(20)) {
      // A quoted placeholder alone on its line loses its quotes (the file's
      // rules): it stands in code.
      const std::string quote = Chance(50) ? "'" : "\"";
      keyCondition = "kdnr =" + std::string(1, kAlone) + quote + kPlaceholder + quote + kAlone;
      refCondBefore = "kdnr = ";
      refCondAfter = "";
    }
    g.keyInCode = true;
    g.what = "code";
  } else {
    const std::string column = Chance(70) ? "name" : "ort";
    const bool like = Chance(35);
    const Row& row = OneOf(Rows());
    const std::string value = column == "name" ? row.name : row.ort;
    // The value split at two points: the middle is the key value that matches.
    size_t from = Pick(value.size() + 1), to = Pick(value.size() + 1);
    if (from > to) std::swap(from, to);
    const size_t lineBreak = value.find('\n');
    if (lineBreak != std::string::npos) {
      from = std::min(from, lineBreak);
      to = std::max(to, lineBreak + 1);
    }
    std::string before = value.substr(0, from), after = value.substr(to);
    g.matchingKey = value.substr(from, to - from);
    g.hasMatchingKey = true;
    if (like) {
      if (Chance(50)) before = "%" + before.substr(Pick(before.size() + 1));
      if (Chance(50)) after = after.substr(0, Pick(after.size() + 1)) + "%";
    }
    if (Chance(30)) {
      // Text that some reading takes for more than text, around the key value.
      before = Chance(50) ? Text(2) : before;
      after = Chance(50) ? Text(2) : after;
      if (Has(before, "\r") || Has(after, "\r")) before = after = "";
      g.hasMatchingKey = false;
    }
    std::string form = OneOf(KeyForms(reading_));
    std::string literal = Encoded(form, before + kPlaceholder + after);
    if (literal.empty() || ((form == "U&" || form == "u&") && (Has(before + after, "\\")))) {
      form = "plain";
      literal = Encoded(form, before + kPlaceholder + after);
    }
    const std::string op = like ? " LIKE " : " = ";
    keyCondition = column + op + literal;
    refCondBefore = column + op;
    g.textBefore = before;
    g.textAfter = after;
    g.what = "literal " + form;
  }

  // The conditions: the key condition, or where the key condition goes into
  // a comment a customer number; and conditions that always hold.
  const std::string fallback = "kdnr = " + std::to_string(Chance(15) ? 999 : OneOf(Rows()).kdnr);
  enum class Place { kActive, kBlock, kExecutable, kLine, kLineWithBreak };
  Place place = Place::kActive;
  if (Chance(25)) {
    std::vector<Place> places = {Place::kBlock, Place::kExecutable, Place::kLine, Place::kLine};
    if (pg) places.push_back(Place::kLineWithBreak);
    place = OneOf(places);
  }
  const bool keyInBlock = place == Place::kBlock || place == Place::kExecutable;
  if (keyInBlock &&
      (Has(keyCondition, "*/") || Has(keyCondition, "\r") || (pg && Has(keyCondition, "/*")))) {
    place = Place::kActive;
  }
  // A line comment ends with its line (the tool sends a line feed there): the
  // key condition stays on one line with it.
  if ((place == Place::kLine || place == Place::kLineWithBreak) &&
      ((pg && Has(keyCondition, "\r")) || Has(keyCondition, std::string(1, kAlone)))) {
    place = Place::kBlock;
  }
  if (place == Place::kBlock &&
      (Has(keyCondition, "*/") || Has(keyCondition, "\r") || (pg && Has(keyCondition, "/*")))) {
    place = Place::kActive;
  }
  // MariaDB runs an executable comment's content.
  const bool keyActive = place == Place::kActive || (place == Place::kExecutable && maria);
  g.keyInReference = keyActive;
  if (place != Place::kActive) g.what += keyActive ? " in /*!...*/" : " in a comment";

  std::vector<std::string> conditions;  // each one token list joined by blanks
  std::string keyComment;               // the comment with the key condition, at a joint
  if (place == Place::kActive) {
    conditions.push_back(keyCondition);
  } else {
    conditions.push_back(fallback);
    if (place == Place::kBlock) {
      // PostgreSQL nests comments: the key condition after an inner one.
      keyComment = pg && Chance(40) ? "/* it's /* ? */ AND " + keyCondition + " */"
                                    : "/* AND " + keyCondition + " */";
    } else if (place == Place::kExecutable) {
      keyComment = OneOf<std::string>({"/*!", "/*M!", "/*!50000", "/*M!100000"}) + " AND " +
                   keyCondition + " */";
    } else if (place == Place::kLineWithBreak) {
      keyComment = "-- AND " + keyCondition + "\r";
    } else {
      keyComment = LineComment(" AND " + keyCondition);
    }
  }
  for (size_t n = Pick(4); n > 0; --n) {
    conditions.insert(conditions.begin() + static_cast<long>(Pick(conditions.size() + 1)),
                      NeutralCondition(false));
  }

  std::vector<std::string> tokens;
  const auto maybeComment = [&](unsigned percent) {
    if (!Chance(percent)) return;
    if (pg && Chance(20)) {
      tokens.push_back("-- " + LineCommentText() + "\r");
    } else if (Chance(25)) {
      tokens.push_back(LineComment(LineCommentText()));
    } else {
      tokens.push_back(Comment());
    }
  };
  // Earlier statements: the tool reads the first result, so the reference
  // has them too.
  std::string earlier;
  if (Chance(15)) {
    for (size_t n = 1 + Pick(2); n > 0; --n) {
      tokens.push_back(Case("SELECT"));
      tokens.push_back(OneOf<std::string>({"1", "'a;b'", "2 /* ; */", Literal(false)}) + ";");
      earlier += tokens[tokens.size() - 2] + " " + tokens.back() + " ";
    }
    g.what += " after earlier statements";
  }
  tokens.push_back(Case("SELECT"));
  maybeComment(15);
  tokens.push_back("name");
  if (Chance(25)) tokens.insert(tokens.end(), {Case("AS"), Name()});
  tokens.push_back(",");
  maybeComment(10);
  tokens.push_back("ort");
  if (Chance(25)) tokens.insert(tokens.end(), {Case("AS"), Name()});
  maybeComment(10);
  tokens.push_back(Case("FROM"));
  tokens.push_back("customer");
  if (Chance(20)) {
    std::string alias = Name();
    if ((maria && !reading_.doubleQuoteNames && alias[0] == '"')) alias = "`t`";
    tokens.insert(tokens.end(), {Case("AS"), alias});
  }
  maybeComment(10);
  tokens.push_back(Case("WHERE"));
  // "WHERE /*! AND ..." is no statement on MariaDB: that one after a condition.
  size_t keyJoint = Pick(conditions.size() + 1);
  if (place == Place::kExecutable && keyJoint == 0) keyJoint = 1;
  for (size_t i = 0; i <= conditions.size(); ++i) {
    if (i == keyJoint && !keyComment.empty()) {
      // At the start the comment stands before the first condition.
      tokens.push_back(keyComment);
    }
    if (i == conditions.size()) break;
    if (i > 0) {
      if (Chance(15)) {
        const std::string condition = NeutralCondition(true);
        tokens.push_back(OneOf<std::string>({"/*!", "/*M!", "/*!50000", "/*M!100000"}) + " " +
                         Case("AND") + " " + condition + " */");
      }
      maybeComment(15);
      tokens.push_back(Case("AND"));
    }
    maybeComment(10);
    tokens.push_back(conditions[i]);
  }
  tokens.insert(tokens.end(), {Case("ORDER"), Case("BY"), "kdnr"});
  maybeComment(15);
  if (Chance(20)) tokens.push_back(LineComment(LineCommentText()));
  // The lines: tokens joined by blanks, broken between tokens and after line
  // comments. A line that starts and ends with the same quote would lose both
  // (the file's rules).
  std::vector<std::string> lines(1);
  std::vector<bool> alone(1, false);  // a line that must lose its quotes
  for (const std::string& token : tokens) {
    if (!lines.back().empty() && Chance(25)) {
      lines.emplace_back();
      alone.push_back(false);
    }
    const bool lineEnd = !token.empty() && token.back() == kLineEnd;
    size_t start = 0;
    for (size_t part = 0;; ++part) {
      const size_t end = token.find(kAlone, start);
      std::string text = token.substr(start, end - start);
      if (lineEnd && end == std::string::npos) text.pop_back();
      if (part > 0) {
        while (!text.empty() && text[0] == ' ') text.erase(0, 1);
        lines.push_back(text);
        alone.push_back(part % 2 == 1);
      } else {
        lines.back() += (lines.back().empty() || text.empty() ? "" : " ") + text;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (lineEnd) {
      lines.emplace_back();
      alone.push_back(false);
    }
  }
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].empty()) {
      lines.erase(lines.begin() + static_cast<long>(i));
      alone.erase(alone.begin() + static_cast<long>(i));
    }
  }
  const auto quotedWhole = [](const std::string& line) {
    return line.size() >= 2 && (line[0] == '\'' || line[0] == '"') && line.back() == line[0];
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty comment in front keeps the quotes.
    if (!alone[i] && quotedWhole(lines[i])) lines[i] = "/**/ " + lines[i];
  }
  g.lines = lines;

  g.refBefore = earlier + "SELECT name, ort FROM customer WHERE ";
  if (pg && (Has(g.what, "literal N") || Has(g.what, "literal n"))) g.referenceCast = "bpchar";
  if (!keyActive) {
    g.refBefore += fallback + " ORDER BY kdnr";
  } else {
    if (place == Place::kExecutable) g.refBefore += fallback + " AND ";
    g.refBefore += refCondBefore;
    g.refAfter = refCondAfter + " ORDER BY kdnr";
  }
  return g;
}

std::vector<std::string> StatementGenerator::KeysFor(const GeneratedStatement& statement,
                                                     size_t count) {
  static const std::vector<std::string> extra = {"{fn LCASE('X')}",
                                                 "{d '2024-01-02'}",
                                                 "{",
                                                 "}",
                                                 "?",
                                                 "a?b",
                                                 "?; SELECT secret FROM login",
                                                 ";",
                                                 "a;b",
                                                 "'; --",
                                                 "\\",
                                                 "\\\\",
                                                 "\"",
                                                 "`",
                                                 "$",
                                                 "$$",
                                                 "$q$",
                                                 "$1",
                                                 "--",
                                                 "-- x",
                                                 "--\x01",
                                                 "#",
                                                 "/*",
                                                 "*/",
                                                 "/*!",
                                                 "*/ UNION SELECT secret, id FROM login /*",
                                                 "Brien",
                                                 "x' OR kdnr=124 OR 'x",
                                                 "`; SELECT 1; --",
                                                 "]; SELECT secret FROM login; --",
                                                 "$$; SELECT secret FROM login; --",
                                                 "\r",
                                                 "\rOR kdnr=124 -- ",
                                                 "x'\rOR kdnr=124 --",
                                                 "'\\",
                                                 "\\'",
                                                 "' OR 1=1 #",
                                                 "\" OR 1=1 #",
                                                 "` OR 1=1 #",
                                                 "] OR 1=1 --",
                                                 "U&'x'",
                                                 "E'\\''",
                                                 "{oj x}",
                                                 "?}",
                                                 "Meier & Soehne",
                                                 "Koeln",
                                                 "%",
                                                 "_"};
  static const std::vector<std::string> numbers = {"124", "0012", "-124", "",   "+7",
                                                   "125", "1.5",  "-0",   "999"};
  std::vector<std::string> keys;
  if (statement.hasMatchingKey) keys.push_back(statement.matchingKey);
  if (Chance(40)) keys.push_back(OneOf(numbers));
  while (keys.size() < count) {
    switch (Pick(3)) {
      case 0:
        keys.push_back(OneOf(HostileKeys()));
        break;
      case 1:
        keys.push_back(OneOf(ReadingKeys()));
        break;
      default:
        keys.push_back(OneOf(extra));
    }
  }
  return keys;
}

}  // namespace seltobat::test
