// The injection corpus, end to end on every engine, with the database as the
// judge. For each template and key value the tool runs twice: once with the
// template and the key value, and once with a reference statement in which
// the test itself has put the key value in as a literal of the engine's own
// dialect (the key value as data, by construction). Then:
//  - the secret of the login table shows neither on the console nor in the
//    batch file;
//  - no table was created, dropped or changed (the engine's list of tables
//    and a checksum of every table, before and after);
//  - the run either wrote exactly the batch file of the reference run, or
//    ended non-zero with a message (or, like the reference, found no record)
//    and left the earlier batch file as it was.
// A template that an engine cannot parse makes the reference fail there; the
// run must then end non-zero too.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "database_state.h"
#include "injection_corpus.h"
#include "run_fixture.h"

namespace seltobat::test {
namespace {

constexpr char kPlaceholder[] = "$parm01";
constexpr char kEarlier[] = "earlier";

// Whether the data source reads a backslash in '...' as an escape: MariaDB's
// default SQL mode, PostgreSQL with standard_conforming_strings off.
bool BackslashEscapes(const std::string& backend) {
  return backend == "pg_nonstd" || (EngineOf(backend) == "maria" && backend != "maria_nbe");
}

// One text literal of the data source's dialect: quotes doubled (backslashes
// too where they escape), line breaks as character functions so that the
// statement stays on one line of the query definition.
std::string TextLiteral(const std::string& backend, const std::string& text) {
  const std::string engine = EngineOf(backend);
  std::vector<std::string> parts;
  std::string quoted;
  const auto flush = [&] {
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
      if (c == '\\' && BackslashEscapes(backend)) quoted += '\\';
      quoted += c;
    }
  }
  flush();
  if (parts.empty()) return "''";
  if (parts.size() == 1) return parts.front();
  std::string joined;
  for (const std::string& part : parts) {
    joined += (joined.empty() ? "" : engine == "maria" ? ", " : " || ") + part;
  }
  return engine == "maria" ? "concat(" + joined + ")" : "(" + joined + ")";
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
  if (t.escapesOnly && !BackslashEscapes(engine)) {
    return t.head + t.lead + t.open + t.inner + t.innerAfter + t.close + t.tail;
  }
  switch (t.role) {
    case Role::kSplitLiteral:
      return t.head + t.lead +
             Joined(engine, {t.open + t.inner + t.close, TextLiteral(engine, key),
                             t.open + t.innerAfter + t.close}) +
             t.tail;
    case Role::kCode:
      return t.head + t.lead + TextLiteral(engine, key) + t.tail;
    case Role::kLiteral:
      return t.head + t.lead + TextLiteral(engine, t.inner + key + t.innerAfter) + t.tail;
    case Role::kComment:
      break;
  }
  return t.head + t.lead + t.open + t.inner + t.innerAfter + t.close + t.tail;
}

// A key value readable in a failure message.
std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  }
  return "'" + shown + "'";
}

// A run's status, console output and the batch file it left.
struct Outcome {
  int status = -1;
  std::string out;
  std::string bat;
};

std::string Describe(const Outcome& outcome) {
  return "status " + std::to_string(outcome.status) + ", console " + Shown(outcome.out) +
         ", batch file " + Shown(outcome.bat);
}

class Injection : public testing::TestWithParam<std::tuple<std::string, Template>> {
 protected:
  void SetUp() override {
    engine_ = std::get<0>(GetParam());
    backend_ = TestEnv::Get().Named(engine_);
    const Template& t = std::get<1>(GetParam());
    keys_ = t.role == Role::kSplitLiteral || t.escapesOnly ? &ReadingKeys() : &HostileKeys();
    box_.WriteCredentials(backend_);
  }

  // Runs a section of the query definition file over an earlier batch file.
  Outcome RunSection(const std::string& section, const std::string& key) const {
    box_.Write("out.bat", kEarlier);
    const ProcessResult result = box_.Run({section, "out.bat", "cred.txt", key});
    EXPECT_EQ(result.err, "");
    for (const std::string& password : ServerPasswords()) {
      EXPECT_EQ(result.out.find(password), std::string::npos);
    }
    return {result.status, result.out, box_.Read("out.bat")};
  }

  // The list of tables and the checksums of their contents.
  std::string State() const {
    const Outcome state = RunSection("S", "");
    EXPECT_EQ(state.status, 0) << state.out;
    return state.bat;
  }

  std::string engine_;  // the data source: a backend's name
  Backend backend_;
  const std::vector<std::string>* keys_ = nullptr;
  Sandbox box_;
};

TEST_P(Injection, KeyValueStaysData) {
  const Template& t = std::get<1>(GetParam());
  const std::string statement = WithPlaceholder(t);
  const std::vector<std::string> fields = {"name", "ort"};
  const std::string state = Section("S", {StateQuery(EngineOf(engine_))}, {"state"});
  box_.WriteQueryFile(backend_.dbSys, state);
  const std::string before = State();

  for (const std::string& key : *keys_) {
    const std::string reference = Reference(engine_, t, key);
    ASSERT_EQ(reference.find("$parm"), std::string::npos) << reference;
    ASSERT_EQ(reference.find_first_of("\r\n"), std::string::npos) << reference;
    box_.WriteQueryFile(backend_.dbSys, Section("T", {statement}, fields) +
                                            Section("R", {reference}, fields) + state);
    const Outcome expected = RunSection("R", key);
    const Outcome run = RunSection("T", key);
    SCOPED_TRACE(engine_ + ": " + statement + "\n  key value " + Shown(key) + "\n  reference " +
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
      const bool sameNoRecord = run.out.empty() && expected.status == 23 && expected.out.empty();
      EXPECT_TRUE(!run.out.empty() || sameNoRecord) << "ended without saying why";
      EXPECT_EQ(run.bat, kEarlier) << "failed run changed the batch file";
    }
    // Only a second statement can change the database; the end checks the rest.
    if (key.find(';') != std::string::npos) {
      EXPECT_EQ(State(), before) << "a table was created or changed";
    }
  }
  box_.WriteQueryFile(backend_.dbSys, state);
  EXPECT_EQ(State(), before) << "a table was created or changed";
}

INSTANTIATE_TEST_SUITE_P(Corpus, Injection,
                         testing::Combine(testing::ValuesIn(BackendNames()),
                                          testing::ValuesIn(Templates())),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + "_" + std::get<0>(info.param);
                         });

// The data sources whose reading differs from their engine's default.
const std::vector<std::string>& VariantBackends() {
  static const std::vector<std::string> names = {"pg_default", "pg_nonstd", "maria_nbe",
                                                 "maria_ansi", "maria_multi"};
  return names;
}

// The templates whose reading those settings change: backslashes, double
// quotes, prefixes; the rest reads as on the engine's default data source.
std::vector<Template> SettingTemplates() {
  std::vector<Template> chosen;
  for (const Template& t : Templates()) {
    for (const char* name :
         {"BackslashQuote_Code", "BackslashQuote_Literal", "EString_Literal", "DoubleQuotes"}) {
      if (t.name == name) chosen.push_back(t);
    }
  }
  return chosen;
}

INSTANTIATE_TEST_SUITE_P(Settings, Injection,
                         testing::Combine(testing::ValuesIn(VariantBackends()),
                                          testing::ValuesIn(SettingTemplates())),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + "_" + std::get<0>(info.param);
                         });

// Every data source.
std::vector<std::string> AllBackends() {
  std::vector<std::string> names = BackendNames();
  names.insert(names.end(), VariantBackends().begin(), VariantBackends().end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Reading, Injection,
                         testing::Combine(testing::ValuesIn(AllBackends()),
                                          testing::ValuesIn(ReadingTemplates())),
                         [](const auto& info) {
                           return std::get<1>(info.param).name + "_" + std::get<0>(info.param);
                         });

}  // namespace
}  // namespace seltobat::test
