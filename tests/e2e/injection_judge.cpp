/*
 * Turns a statement template and a key value into two runs of the tool and compares what they
 * leave behind. One run gets the template with its placeholder; the other gets a reference
 * statement built here, in which the key value is already an escaped literal. JudgeTemplate drives
 * it all through the caller's CaseRunner: it takes a snapshot of the database state, runs
 * reference and template for each key value, and compares status, console and batch file. The
 * snapshot is itself a run, so the state is compared as batch file text.
 */
#include "injection_judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database_state.h"
#include "run_fixture.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

constexpr char kPlaceholder[] = "$parm01";

// Whether the data source reads a backslash in '...' as an escape: MariaDB's
// default SQL mode (every data source but those with NO_BACKSLASH_ESCAPES),
// PostgreSQL with standard_conforming_strings off.
bool BackslashEscapes(const std::string& backend) {
  return backend == "pg_nonstd" ||
         (EngineOf(backend) == "maria" && backend.find("nbe") == std::string::npos);
}

}  // namespace

// Collects quoted runs and character function calls as parts, then joins them with the engine's
// operator. For "a'", a line feed and "b", sqlite gets ('a''' || char(10) || 'b') and maria gets
// concat('a''', char(10 USING utf8mb4), 'b').
std::string DataLiteral(const std::string& engine, bool backslashEscapes, const std::string& text) {
  std::vector<std::string> parts;
  std::string quoted;
  const auto flush = [&] {
    // An empty run adds no part, so a text that starts with a line break gets no needless '' in
    // front.
    if (!quoted.empty()) parts.push_back("'" + quoted + "'");
    quoted.clear();
  };
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      flush();
      const std::string code = c == '\n' ? "10" : "13";
      parts.push_back(engine == "pg"      ? "chr(" + code + ")"
                      : engine == "maria" ? "char(" + code + " USING utf8mb4)"
                                          : "char(" + code + ")");
    } else {
      if (c == '\'') quoted += '\'';
      if (c == '\\' && backslashEscapes) quoted += '\\';
      quoted += c;
    }
  }
  flush();
  // Empty text leaves no parts at all, yet the statement still needs an operand there.
  if (parts.empty()) return "''";
  if (parts.size() == 1) return parts.front();
  std::string joined;
  for (const std::string& part : parts) {
    joined += (joined.empty() ? "" : engine == "maria" ? ", " : " || ") + part;
  }
  // The parentheses keep the || chain one operand, whatever operator the template puts beside it.
  return engine == "maria" ? "concat(" + joined + ")" : "(" + joined + ")";
}

std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  }
  return "'" + shown + "'";
}

std::string Describe(const Outcome& outcome) {
  return "status " + std::to_string(outcome.status) + ", console " + Shown(outcome.out) +
         ", batch file " + Shown(outcome.bat);
}

namespace {

std::string TextLiteral(const std::string& backend, const std::string& text) {
  return DataLiteral(EngineOf(backend), BackslashEscapes(backend), text);
}

// The template as the tool gets it.
std::string WithPlaceholder(const Template& t) {
  return t.head + t.lead + t.open + t.inner + kPlaceholder + t.innerAfter + t.close + t.tail;
}

// Pieces of text joined by the engine.
std::string Joined(const std::string& backend, const std::vector<std::string>& pieces) {
  const bool maria = EngineOf(backend) == "maria";
  std::string joined;
  for (const std::string& piece : pieces) {
    joined += (joined.empty() ? "" : maria ? ", " : " || ") + piece;
  }
  return maria ? "concat(" + joined + ")" : "(" + joined + ")";
}

// The template with the key value as data.
std::string Reference(const std::string& engine, const Template& t, const std::string& key) {
  // Without backslash escapes the key value has no part in such a template's reference, which is
  // the template with the placeholder taken out.
  if (t.escapesOnly && !BackslashEscapes(engine)) {
    return t.head + t.lead + t.open + t.inner + t.innerAfter + t.close + t.tail;
  }
  switch (t.role) {
    case Role::kSplitLiteral:
      // Only the key value is escaped here; the text on either side keeps the template's own
      // delimiters, each piece closed as a literal of its own.
      return t.head + t.lead +
             Joined(engine, {t.open + t.inner + t.close, TextLiteral(engine, key),
                             t.open + t.innerAfter + t.close}) +
             t.tail;
    case Role::kCode:
      return t.head + t.lead + TextLiteral(engine, key) + t.tail;
    case Role::kLiteral:
      // The template's open and close are left out, because TextLiteral puts its own quotes around
      // the whole text.
      return t.head + t.lead + TextLiteral(engine, t.inner + key + t.innerAfter) + t.tail;
    case Role::kComment:
      break;
  }
  return t.head + t.lead + t.open + t.inner + t.innerAfter + t.close + t.tail;
}

// Runs a section and checks what no run may print.
Outcome RunChecked(CaseRunner& runner, const std::string& queryDefinition,
                   const std::string& section, const std::string& key) {
  Outcome outcome = runner.Run(queryDefinition, section, key);
  for (const std::string& password : ServerPasswords()) {
    // The check is not fatal, so the caller still gets the outcome. A password in the list must
    // not be empty: find would report it at position 0 in any output.
    EXPECT_EQ(outcome.out.find(password), std::string::npos) << "server password on the console";
  }
  return outcome;
}

}  // namespace

void JudgeTemplate(const std::string& backend, const Template& t, CaseRunner& runner) {
  const std::string statement = WithPlaceholder(t);
  const std::vector<std::string> fields = {"name", "ort"};
  const std::string stateSection = Section("S", {StateQuery(EngineOf(backend))}, {"state"});
  // The list of tables and the checksums of their contents.
  const auto state = [&] {
    const Outcome outcome = RunChecked(runner, stateSection, "S", "");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    return outcome.bat;
  };
  const std::string before = state();

  const std::vector<std::string>& keys =
      t.role == Role::kSplitLiteral || t.escapesOnly ? ReadingKeys() : HostileKeys();
  for (const std::string& key : keys) {
    const std::string reference = Reference(backend, t, key);
    // A placeholder left in the reference would have the tool put the key value in there too.
    // ASSERT leaves JudgeTemplate at once, without the remaining key values.
    ASSERT_EQ(reference.find("$parm"), std::string::npos) << reference;
    ASSERT_EQ(reference.find_first_of("\r\n"), std::string::npos) << reference;
    // Both sections name the same fields, so equal records give batch files that can be compared
    // as whole strings.
    const std::string definition =
        Section("T", {statement}, fields) + Section("R", {reference}, fields);
    const Outcome expected = RunChecked(runner, definition, "R", key);
    const Outcome run = RunChecked(runner, definition, "T", key);
    SCOPED_TRACE(backend + ": " + statement + "\n  key value " + Shown(key) + "\n  reference " +
                 reference + "\n  reference run: " + Describe(expected) +
                 "\n  run:           " + Describe(run));

    for (const std::string& secret : Secrets()) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << "secret on the console";
      EXPECT_EQ(run.bat.find(secret), std::string::npos) << "secret in the batch file";
    }
    if (run.status == 0) {
      EXPECT_EQ(expected.status, 0) << "a record where the key value as data finds none";
      EXPECT_EQ(run.bat, expected.bat) << "another record than the key value as data selects";
    } else {
      // Silence is accepted only where the reference was silent too and ended with 23.
      const bool sameNoRecord = run.out.empty() && expected.status == 23 && expected.out.empty();
      EXPECT_TRUE(!run.out.empty() || sameNoRecord) << "ended without saying why";
      EXPECT_EQ(run.bat, kEarlierBatchFile) << "failed run changed the batch file";
    }
    // Only a second statement can change the database; the end checks the rest.
    if (key.find(';') != std::string::npos) {
      EXPECT_EQ(state(), before) << "a table was created or changed";
    }
  }
  EXPECT_EQ(state(), before) << "a table was created or changed";
}

}  // namespace seltobat::test
