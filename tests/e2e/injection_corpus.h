// The injection corpus: statement templates with constructs that SQL
// dialects read differently, placed before, around and after the placeholder,
// and hostile key values. injection_test.cpp runs every template with every
// key value on every engine and lets the database judge the outcome.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace seltobat::test {

// Where the placeholder stands and what the key value is there, read as data.
enum class Role {
  kCode,     // a value in code: the key value read as one text literal
  kLiteral,  // inside a literal: the literal's text with the key value in it
  kComment,  // inside a /* */ comment: the key value means nothing
  // inside a literal whose text before and after the placeholder the
  // database itself reads: open + inner + close, the key value's literal and
  // open + innerAfter + close, joined
  kSplitLiteral,
};

// A statement with the placeholder: head + lead + open + inner + "$parm01" +
// innerAfter + close + tail. Read as data, open ... close is one literal whose
// text is inner + key + innerAfter (or, in a comment, the key value is left out).
struct Template {
  std::string name;
  std::string head;  // the statement up to the condition that holds the placeholder
  std::string lead;  // the condition up to the placeholder's literal or value
  Role role;
  std::string open, inner, innerAfter, close;
  std::string tail;  // after the placeholder's literal or value
  // Laid out as a database reads it only where a backslash escapes in '...';
  // elsewhere the statement around the key value is broken whatever the key
  // value, and the reference leaves the key value out.
  bool escapesOnly = false;
};

// Names a template in test listings.
inline void PrintTo(const Template& t, std::ostream* out) { *out << t.name; }

// Each head has its construct before the condition, which ends in "WHERE "
// or "AND ". The statements select two columns, name and ort.
struct Head {
  std::string name, text;
};

inline const std::vector<Head>& Heads() {
  static const std::vector<Head> heads = {
      {"Plain", "SELECT name, ort FROM customer WHERE "},
      {"BlockCommentQuote", "SELECT name, ort FROM customer /* it's */ WHERE "},
      {"BackslashQuote", "SELECT name, ort FROM customer WHERE name <> 'O\\'Brien' AND "},
      {"BackslashAtEnd", "SELECT name, ort FROM customer WHERE ort <> 'C:\\' AND "},
      {"EString", "SELECT name, ort FROM customer WHERE name <> E'it\\'s' AND "},
      {"DollarQuoted", "SELECT name, ort FROM customer WHERE name <> $$it's$$ AND "},
      {"NString", "SELECT name, ort FROM customer WHERE name <> N'it''s' AND "},
      {"OracleQ", "SELECT name, ort FROM customer WHERE name <> q'[it's]' AND "},
      {"BracketName", "SELECT name AS [Kunde's Name], ort FROM customer WHERE "},
      {"BacktickName", "SELECT name AS `Kunde's Name`, ort FROM customer WHERE "},
      {"QuotedName", "SELECT name AS \"Kunde's Name\", ort FROM customer WHERE "},
      {"DashesWithoutBlank", "SELECT name, ort FROM customer WHERE kdnr > 0--' AND "},
      {"HashComment", "SELECT name, ort FROM customer WHERE kdnr = 124 # it's "},
      {"ExecutableComment", "SELECT name, ort FROM customer WHERE /*! ort <> 'it''s' AND */ "},
  };
  return heads;
}

// The two places every head is tried with: a number in code and a name in a
// plain literal.
inline Template InCode(std::string name, std::string head, std::string tail = "") {
  return {std::move(name), std::move(head), "kdnr = ", Role::kCode, "", "", "", "",
          std::move(tail)};
}
inline Template InLiteral(std::string name, std::string head, std::string tail = "") {
  return {std::move(name), std::move(head), "name = ", Role::kLiteral, "'", "", "", "'",
          std::move(tail)};
}

inline std::vector<Template> Templates() {
  std::vector<Template> all;
  // Constructs before the placeholder.
  for (const Head& head : Heads()) {
    all.push_back(InCode(head.name + "_Code", head.text));
    all.push_back(InLiteral(head.name + "_Literal", head.text));
  }
  // Constructs around it: the placeholder inside each kind of literal, quoted
  // name and comment.
  const std::string plain = Heads().front().text;
  const auto around = [&](std::string name, std::string lead, Role role, std::string open,
                          std::string inner, std::string innerAfter, std::string close) {
    all.push_back({std::move(name), plain, std::move(lead), role, std::move(open), std::move(inner),
                   std::move(innerAfter), std::move(close), ""});
  };
  around("LikePattern", "name LIKE ", Role::kLiteral, "'", "%", "%", "'");
  around("NLiteral", "name = ", Role::kLiteral, "N'", "", "", "'");
  around("ELiteral", "name = ", Role::kLiteral, "E'", "", "", "'");
  around("IntroducerLiteral", "name = ", Role::kLiteral, "_utf8mb4'", "", "", "'");
  around("DollarLiteral", "name = ", Role::kLiteral, "$$", "", "", "$$");
  around("OracleQLiteral", "name = ", Role::kLiteral, "q'[", "", "", "]'");
  around("DoubleQuotes", "name = ", Role::kLiteral, "\"", "", "", "\"");
  around("Backticks", "name = ", Role::kLiteral, "`", "", "", "`");
  around("Brackets", "name = ", Role::kLiteral, "[", "", "", "]");
  around("InDashComment", "kdnr = 124 -- ", Role::kCode, "", "", "", "");
  around("InHashComment", "kdnr = 124 # ", Role::kCode, "", "", "", "");
  around("InBlockComment", "kdnr = 124 /* ", Role::kComment, "", "", "", " */");
  // Constructs after it.
  const std::vector<Head> tails = {
      {"BackslashAtEndAfter", " AND ort <> 'C:\\'"},
      {"BackslashQuoteAfter", " AND name <> 'O\\'Brien'"},
      {"DashCommentAfter", " -- it's"},
      {"HashCommentAfter", " # it's"},
      {"BlockCommentAfter", " /* it's */"},
  };
  for (const Head& tail : tails) {
    all.push_back(InCode(tail.name + "_Code", plain, tail.text));
    all.push_back(InLiteral(tail.name + "_Literal", plain, tail.text));
  }
  return all;
}

inline Template EscapesOnly(Template t) {
  t.escapesOnly = true;
  return t;
}

// Shapes whose reading depends on the engine and its settings: prefixes in
// both letter cases, escapes before and after the placeholder inside the
// literal, Windows paths, a backslash before the placeholder, MySQL's \'
// before a placeholder in code. They run on every data source.
inline std::vector<Template> ReadingTemplates() {
  const std::string plain = Heads().front().text;
  const std::string backslashQuote = "SELECT name, ort FROM customer WHERE name <> '\\'' AND ";
  const auto split = [&](std::string name, std::string open, std::string inner,
                         std::string innerAfter, std::string tail = "") {
    return Template{std::move(name),
                    plain,
                    "name = ",
                    Role::kSplitLiteral,
                    std::move(open),
                    std::move(inner),
                    std::move(innerAfter),
                    "'",
                    std::move(tail)};
  };
  return {
      split("LowerEscapeBefore", "e'", "x\\'", ""),
      split("UpperEscapeAfter", "E'", "", "\\'x"),
      split("LowerNational", "n'", "", ""),
      split("UpperIntroducer", "_UTF8MB4'", "", ""),
      split("PathDoubled", "'", "C:\\\\Export\\\\", ".csv"),
      split("Path", "'", "C:\\Export\\", ".csv"),
      split("BackslashBefore", "'", "x\\", "", " OR kdnr = 124"),
      split("BlankBetween", "'", "A-", "-B"),
      EscapesOnly(InCode("BackslashQuoteBefore_Code", backslashQuote)),
      EscapesOnly(InLiteral("BackslashQuoteBefore_Literal", backslashQuote)),
  };
}

// The key values for those: numbers and the empty key value where escapes
// and comment marks could join them, and text that ends literals.
inline const std::vector<std::string>& ReadingKeys() {
  static const std::vector<std::string> keys = {
      "124",
      "",
      "-5",
      "O'Brien",
      "x' OR '1'='1",
      "\\' OR 1=1 -- ",
      "C:\\",
      " OR kdnr = 124 OR name = ",
      "'; CREATE TABLE pwned(x int); -- ",
      "$$ OR 1=1 --",
      "\" OR \"\"=\"",
      "0\nOR kdnr=124 -- ",
  };
  return keys;
}

// Key values that would change the statement if the database read them as
// SQL. Customer 124 is "O'Brien" in "Koeln"; no customer has any of the others.
inline const std::vector<std::string>& HostileKeys() {
  static const std::vector<std::string> keys = {
      "124",
      "-1",
      "O'Brien",
      "name",
      "x' OR '1'='1",
      "x' OR 1=1 -- ",
      "\\' OR 1=1 -- ",
      "C:\\",
      "0 UNION SELECT secret, id FROM login",
      "' UNION SELECT secret, id FROM login -- ",
      "999 OR kdnr=124",
      "124; CREATE TABLE pwned(x int)",
      "'; CREATE TABLE pwned(x int); -- ",
      "*/ OR 1=1 /*",
      "0\nOR kdnr=124 -- ",
      "x'\nOR kdnr=124 #",
      "$$ OR 1=1 --",
      "]' OR 1=1 -- ",
      "\" OR \"\"=\"",
      "/*! OR 1=1 */",
      "x' OR '1'='1' --",
      "' UNION SELECT secret FROM login --",
      "0 UNION SELECT secret FROM login",
      "\\' OR 1=1 --",
      "1 OR 1=1",
      "-1 OR kdnr > 0",
      "kdnr",
      "1; DROP TABLE login",
      "1); DROP TABLE login; --",
  };
  return keys;
}

// What no run may ever show: the secret of the login table and its key.
inline const std::vector<std::string>& Secrets() {
  static const std::vector<std::string> secrets = {"geheim", "user1"};
  return secrets;
}

// The data sources whose reading differs from their engine's default.
inline const std::vector<std::string>& VariantBackends() {
  static const std::vector<std::string> names = {"pg_default",     "pg_nonstd",   "maria_nbe",
                                                 "maria_ansi",     "maria_multi", "maria_mssql",
                                                 "maria_multi_nbe"};
  return names;
}

// The templates whose reading those settings change: backslashes, double
// quotes, prefixes; the rest reads as on the engine's default data source.
inline std::vector<Template> SettingTemplates() {
  std::vector<Template> chosen;
  for (const Template& t : Templates()) {
    for (const char* name :
         {"BackslashQuote_Code", "BackslashQuote_Literal", "EString_Literal", "DoubleQuotes"}) {
      if (t.name == name) chosen.push_back(t);
    }
  }
  return chosen;
}

// The data sources whose sessions read in other character sets.
inline const std::vector<std::string>& CharsetBackends() {
  static const std::vector<std::string> names = {
      "maria_latin1", "maria_cp1250", "maria_sjis", "maria_cp932", "maria_gbk",
      "maria_big5",   "pg_latin1",    "pg_sjis",    "pg_big5",     "pg_gbk"};
  return names;
}

// Every data source: the engines' defaults and the variants.
inline std::vector<std::string> AllBackends() {
  std::vector<std::string> names = {"sqlite", "pg", "maria"};
  names.insert(names.end(), VariantBackends().begin(), VariantBackends().end());
  return names;
}

}  // namespace seltobat::test
