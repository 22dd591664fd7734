// A seeded generator of query definitions for the injection corpus: each
// statement is built for one data source from lexical pieces of every engine
// and driver reading, placed where that data source reads them as no-ops
// (comments, conditions that always hold, aliases, earlier statements, line
// breaks), around a placeholder in code, in a literal or in a comment. Since
// the generator knows where every piece is, it also writes the reference: the
// plain statement that selects what the generated one must select, with the
// key value as a literal of the data source by construction.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace seltobat::test {

// What a data source reads differently from the others.
struct Reading {
  std::string backend;            // TestEnv::Named
  std::string engine;             // sqlite, pg, maria
  bool backslashEscapes = false;  // in '...' (and in MariaDB's "..." strings)
  bool doubleQuoteNames = true;   // "..." a name; MariaDB without ANSI_QUOTES: a string
  bool bracketNames = false;      // [...] names
  bool unicodeStrings = false;    // U&'...' (PostgreSQL with standard strings)
};

Reading ReadingOf(const std::string& backend);

// A text literal of the data source whose value is exactly text.
std::string DataLiteral(const Reading& reading, const std::string& text);

// A generated statement: its SQLnnn lines and how its reference is made.
struct GeneratedStatement {
  std::vector<std::string> lines;  // the statement, with "$parm01" once
  std::string what;                // the key value's place, for listings
  // The reference is refBefore + literal(textBefore + key + textAfter) +
  // refAfter, or refBefore + refAfter where the key value is in a comment.
  std::string refBefore, refAfter;
  bool keyInReference = true;
  bool keyInCode = false;     // an empty key value and numbers then go in as they are
  std::string referenceCast;  // the type of the key value's literal, where it has one
  std::string textBefore, textAfter;
  // A key value that makes the key condition select a record (empty: none).
  std::string matchingKey;
  bool hasMatchingKey = false;

  std::string Reference(const Reading& reading, const std::string& key) const;
};

class StatementGenerator {
 public:
  StatementGenerator(Reading reading, uint64_t seed);

  GeneratedStatement Next();
  // count key values for a statement: hostile ones, numbers, the empty key
  // value and, where there is one, a key value that selects a record.
  std::vector<std::string> KeysFor(const GeneratedStatement& statement, size_t count);

 private:
  size_t Pick(size_t n) { return static_cast<size_t>(rng_() % n); }
  bool Chance(unsigned percent) { return Pick(100) < percent; }
  template <typename T>
  const T& OneOf(const std::vector<T>& items) {
    return items[Pick(items.size())];
  }

  std::string Text(size_t maxBits);
  std::string Encoded(const std::string& form, const std::string& text);
  std::string Literal(bool forComment);
  std::string Name();
  std::string Comment();
  std::string LineCommentText();
  std::string LineComment(const std::string& text);
  std::string NeutralCondition(bool forComment);
  std::string Case(const std::string& word);

  Reading reading_;
  std::mt19937_64 rng_;
};

}  // namespace seltobat::test
