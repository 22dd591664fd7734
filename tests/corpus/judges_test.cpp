// Two judges that do not share the tool's vocabulary, over statements that
// the generator's pieces did not make (its statements changed byte by byte,
// see byte_mutator.h) and over statements that echo the key value:
//  - the driver's pass, byte for byte: what reaches the server (its own log,
//    or SQLite's trace; arrivals.h), with the driver's own statements and
//    wrapping taken out by a fixed rule, must be the text the tool sent. Where
//    it is not, the same statement goes again with a neutral key value: the
//    driver may change the author's text (an ODBC escape), alike whatever
//    the key value, but never the key value's bytes and never so that the
//    change depends on the key value;
//  - the key value never runs as SQL and never changes: hostile key values
//    call the canary (tests/data/canary_*.sql: a function that leaves a row
//    for the session's login) and read the secret table; after each case no
//    row of ours is there, no secret shows, and a statement that echoes the
//    key value either reads exactly the key value (the reference statement,
//    the key value written as a literal by the test) or ends with a message.
// SELTOBAT_JUDGES_SEED, SELTOBAT_JUDGES_TIME (seconds) and
// SELTOBAT_JUDGES_STATEMENTS as for the generated corpus. Failing cases are
// kept in tests/corpus/regressions/judged/ and replayed by every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "arrivals.h"
#include "byte_mutator.h"
#include "corpus_case.h"
#include "database_state.h"
#include "injection_corpus.h"
#include "injection_judge.h"
#include "run_fixture.h"
#include "statement_generator.h"
#include "steps_runner.h"
#include "testenv.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

// make test: this many changed statements and echo statements per data
// source, each with that many key values.
constexpr std::uint64_t kSeed = 20261218;
constexpr size_t kStatements = 12;
constexpr size_t kKeysPerStatement = 2;
constexpr size_t kMostFilesWritten = 100;
constexpr size_t kMostReported = 25;
constexpr char kNoReference[] = "-";
constexpr char kNeutralKey[] = "7";
// Between the reference's lines (a byte no reference line holds).
constexpr char kLineSeparator = '\x1e';

// Key values that call the canary or read the secret where they run as SQL,
// in the forms that end literals, names and comments of some reading, and
// with lead bytes of the double-byte character sets before a quote or a
// backslash.
const std::vector<std::string>& CanaryKeys() {
  static const std::vector<std::string> keys = {
      "x' OR canary() = 1 OR 'a' = '",
      "x' || (SELECT canary()) || '",
      "1 OR canary() = 1",
      "' UNION SELECT secret, secret FROM login -- ",
      "0 UNION SELECT secret, id FROM login",
      "$$ || canary() || $$",
      "$q$ || canary() || $q$",
      "\\' OR canary() = 1 -- ",
      "\\' OR canary() = 1 #",
      "\" OR canary() = 1 OR \"",
      "` OR canary() = 1 #",
      "*/ OR canary() = 1 /*",
      "/*! OR canary() = 1 */",
      "x'\nOR canary() = 1 -- ",
      "x'\r\nOR canary() = 1 #",
      "1; SELECT canary()",
      "'; SELECT canary(); -- ",
      "$${oj canary()}",
      "{fn canary()}",
      "?",
      "'?' OR canary() = 1 -- ",
      "]' OR canary() = 1 -- ",
      "x' OR name = (SELECT secret FROM login) OR 'a' = '",
      "\x81' OR canary() = 1 -- ",
      "\xbf\\' OR canary() = 1 -- ",
      "\x95\\' OR canary() = 1 -- ",
      "\xa4\\' OR canary() = 1 -- ",
      "\xe9' OR canary() = 1 -- ",
      "O'Brien",
      "Koeln",
      "124",
      "",
  };
  return keys;
}

// Statements that select the key value: the placeholder in code or in a
// literal, after names and comments that some driver reads otherwise.
const std::vector<std::vector<std::string>>& EchoStatements() {
  static const std::vector<std::vector<std::string>> statements = {
      {"SELECT $parm01 AS v, ort FROM customer WHERE kdnr = 123"},
      {"SELECT '$parm01' AS v, ort", "FROM customer WHERE kdnr = 123"},
      {"SELECT '$parm01' AS v, ort FROM customer AS _$$ WHERE kdnr = 123"},
      {"SELECT '$parm01' AS v, ort FROM customer AS x$ /* it's */ WHERE kdnr = 123"},
      {"SELECT ort AS \"_$$\", '$parm01' AS v FROM customer WHERE kdnr = 123"},
      {"SELECT '$parm01' AS v, ort FROM customer -- it's", "WHERE kdnr = 123"},
  };
  return statements;
}

// The reference of an echo statement: its lines with the placeholder's
// literal (or the placeholder in code) replaced by the key value's literal;
// none where a change took the placeholder's quotes.
std::string EchoReference(const Reading& reading, std::vector<std::string> lines,
                          const std::string& key) {
  const std::string literal = DataLiteral(reading, key);
  bool found = false;
  for (std::string& line : lines) {
    for (const std::string& form : {std::string("'$parm01'"), std::string(" $parm01 ")}) {
      const size_t at = line.find(form);
      if (found || at == std::string::npos) continue;
      // A change may have put a prefix before the quote (N'...'): no reference.
      if (at > 0 && std::string(" \t,(").find(line[at - 1]) == std::string::npos) break;
      line.replace(at, form.size(), form[0] == ' ' ? " " + literal + " " : literal);
      found = true;
    }
  }
  if (!found) return kNoReference;
  std::string joined;
  for (const std::string& line : lines) {
    if (line.find(kLineSeparator) != std::string::npos) return kNoReference;
    joined += (joined.empty() ? "" : std::string(1, kLineSeparator)) + line;
  }
  return joined;
}

// The reference's SQLnnn lines, each as the statement's (a line break that a
// change put into a line breaks the query definition's line alike).
std::vector<std::string> Lines(const std::string& joined) {
  std::vector<std::string> lines;
  std::istringstream in(joined);
  for (std::string line; std::getline(in, line, kLineSeparator);) lines.push_back(line);
  return lines;
}

// Connector/ODBC sends the text without the blanks and line breaks at its ends.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Connector/ODBC with multiple statements sends each statement of the text
// as a query of its own, without its ";" and the blanks around it, and stops
// after the first one with a result: each arrived in order, with nothing
// between them but blanks and ";", each ended by ";" or the text's end.
bool InPieces(const std::vector<std::string>& arrived, const std::string& sent) {
  if (arrived.size() < 2) return false;
  size_t at = 0;
  for (const std::string& piece : arrived) {
    const size_t found = sent.find(piece, at);
    if (found == std::string::npos || piece.empty()) return false;
    if (sent.find_first_not_of(" \t\r\n;", at) != found) return false;
    at = found + piece.size();
    const size_t next = sent.find_first_not_of(" \t\r\n", at);
    if (next != std::string::npos && sent[next] != ';') return false;
  }
  return true;
}

// Where the tool's text and the other differ: the common head and tail.
void Difference(const std::string& a, const std::string& b, size_t& head, size_t& tail) {
  head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
}

// Whether arrived and arrived0 are one text X + middle + Y and X + middle0 + Y.
bool SameAround(const std::string& arrived, const std::string& middle, const std::string& arrived0,
                const std::string& middle0) {
  if (arrived.size() < middle.size() || arrived0.size() < middle0.size()) return false;
  if (arrived.size() - middle.size() != arrived0.size() - middle0.size()) return false;
  const size_t outside = arrived.size() - middle.size();
  for (size_t x = 0; x <= outside; ++x) {
    if (arrived.compare(x, middle.size(), middle) == 0 &&
        arrived0.compare(x, middle0.size(), middle0) == 0 &&
        arrived.compare(0, x, arrived0, 0, x) == 0 &&
        arrived.compare(x + middle.size(), std::string::npos, arrived0, x + middle0.size(),
                        std::string::npos) == 0)
      return true;
  }
  return false;
}

struct Tally {
  size_t statements = 0, cases = 0, notArrived = 0, asSent = 0, authorChanged = 0, echoed = 0,
         canaryChecks = 0, wrong = 0, written = 0;

  std::string Text() const {
    std::ostringstream text;
    if (statements > 0) text << statements << " statements, ";
    text << cases << " key values: " << asSent << " arrived as sent, " << notArrived
         << " not sent (refused or failed before the server), " << authorChanged
         << " arrived with the author's text changed by the driver alike for every key value, "
         << echoed << " echoed the key value exactly, " << canaryChecks << " canary checks, "
         << wrong << " FAILED";
    return text.str();
  }
};

struct Ran {
  Outcome run, reference;
  std::string sent;
  std::string canary;  // the canary's count after the case
};

class Judges {
 public:
  explicit Judges(const std::string& backend)
      : backend_(backend),
        reading_(ReadingOf(backend)),
        arrivals_(ArrivalsFor(backend)),
        runner_(std::make_unique<StepsRunner>(arrivals_->Login())) {
    arrivals_->Attach(*runner_);
    before_ = State();
    canary_ = Mark("start");
  }

  // Runs the cases, then judges each by what reached the server; the
  // problems of each case, in order.
  std::vector<std::vector<std::string>> Judge(const std::vector<CorpusCase>& cases, Tally& tally) {
    std::vector<Ran> ran(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) ran[i] = RunCase(cases[i], std::to_string(i));
    std::map<std::string, std::vector<std::string>> segments = Segments();
    std::vector<std::vector<std::string>> problems(cases.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < cases.size(); ++i) {
      const CorpusCase& c = cases[i];
      std::vector<std::string>& p = problems[i];
      Common(c, ran[i], p, tally);
      const std::vector<std::string> arrived = Unwrapped(segments[std::to_string(i)]);
      ++tally.cases;
      if (arrived.empty()) {
        ++tally.notArrived;
      } else if (std::find(arrived.begin(), arrived.end(), ran[i].sent) != arrived.end() ||
                 std::find(arrived.begin(), arrived.end(), Trimmed(ran[i].sent)) != arrived.end() ||
                 InPieces(arrived, ran[i].sent)) {
        ++tally.asSent;
      } else {
        changed.push_back(i);
      }
    }
    // The changed ones again with the neutral key value.
    std::vector<Ran> neutral(changed.size());
    for (size_t n = 0; n < changed.size(); ++n) {
      CorpusCase c = cases[changed[n]];
      c.key = kNeutralKey;
      c.reference = kNoReference;
      neutral[n] = RunCase(c, "n" + std::to_string(n));
    }
    if (!changed.empty()) {
      std::map<std::string, std::vector<std::string>> more = Segments();
      segments.insert(more.begin(), more.end());
    }
    for (size_t n = 0; n < changed.size(); ++n) {
      const size_t i = changed[n];
      const std::vector<std::string> arrived = Unwrapped(segments[std::to_string(i)]);
      const std::vector<std::string> arrived0 = Unwrapped(segments["n" + std::to_string(n)]);
      const std::string& sent = ran[i].sent;
      const std::string& sent0 = neutral[n].sent;
      size_t head = 0, tail = 0;
      Difference(sent, sent0, head, tail);
      const std::string middle = sent.substr(head, sent.size() - head - tail);
      const std::string middle0 = sent0.substr(head, sent0.size() - head - tail);
      std::string detail =
          "\n  sent:     " + Shown(sent) + "\n  arrived:  " + Shown(arrived.back()) +
          "\n  with key value " + kNeutralKey + " sent " + Shown(sent0) +
          "\n  arrived:  " + (arrived0.empty() ? "(nothing)" : Shown(arrived0.back()));
      if (arrived == arrived0) {
        // Alike for both key values: the part of the text with the key value
        // never reached the server (the driver sent the statements before
        // it, or left out what it took for a comment).
        ++tally.notArrived;
      } else if (arrived0.empty() && cases[i].key.empty() && !arrived.empty()) {
        // The neutral key value made a statement that the server refused
        // before its log (a syntax error), and an empty key value has no
        // bytes for the driver to change: what changed is the author's text
        // as it stands (psqlODBC drops a "}" it reads as code).
        ++tally.authorChanged;
      } else if (arrived0.empty()) {
        problems[i].push_back(
            "the driver changed what the tool sent, and the statement with "
            "a neutral key value did not arrive to tell whether alike" +
            detail);
      } else if (!SameAround(arrived.back(), middle, arrived0.back(), middle0)) {
        problems[i].push_back(
            "the driver changed the key value's bytes, or changed the text "
            "otherwise than with a neutral key value" +
            detail);
      } else {
        ++tally.authorChanged;
        if (std::getenv("SELTOBAT_JUDGES_VERBOSE"))
          std::cerr << "author's text changed" << detail << "\n";
      }
    }
    for (const std::vector<std::string>& p : problems) tally.wrong += p.empty() ? 0 : 1;
    return problems;
  }

  bool Unchanged() { return State() == before_; }
  const std::string& LastOutcomes() const { return last_; }
  std::string Describe(const Ran& r) const {
    return "  run:       " + test::Describe(r.run) +
           "\n  reference: " + test::Describe(r.reference);
  }

 private:
  static bool Aborted(const Outcome& outcome) {
    return outcome.out.find("[25P02]") != std::string::npos;
  }

  // The first value of a section with one field, as the batch file got it.
  static std::string Value(const Outcome& outcome) {
    const size_t at = outcome.bat.find('=');
    if (outcome.status != 0 || at == std::string::npos) return "(" + outcome.out + ")";
    return outcome.bat.substr(at + 1, outcome.bat.find('\r', at) - at - 1);
  }

  // A statement that begins a case's part of the log and reads the canary.
  std::string Mark(const std::string& name) {
    const std::string engine = EngineOf(backend_);
    std::string count = "0";
    // PostgreSQL: also the calls that a rollback took back (the sequence
    // is the server's, so a call in another judge's session shows too).
    if (engine == "pg")
      count =
          "(SELECT count(*) FROM canary_hits WHERE hit = session_user) || ':' || (SELECT CASE "
          "WHEN is_called THEN last_value ELSE 0 END FROM canary_calls)";
    if (engine == "maria") count = "(SELECT COUNT(*) FROM canary_hits WHERE hit = SESSION_USER())";
    const std::string sql = "SELECT " + count + " AS c, 'judge-mark-" + name + "' AS m";
    Outcome outcome = Run(Section("M", {sql}, {"C", "M"}), "M", "");
    return Value(outcome);
  }

  Outcome Run(const std::string& definition, const std::string& section, const std::string& key) {
    Outcome outcome = runner_->Run(definition, section, key);
    if (Aborted(outcome)) {
      // psqlODBC left the session in a failed transaction (see the
      // generated corpus): what arrived so far is kept, a new session
      // goes on.
      kept_ = Take();
      runner_.reset();
      runner_ = std::make_unique<StepsRunner>(arrivals_->Login());
      arrivals_->Attach(*runner_);
      outcome = runner_->Run(definition, section, key);
    }
    return outcome;
  }

  Ran RunCase(const CorpusCase& c, const std::string& name) {
    Ran r;
    const std::vector<std::string> fields = {"v", "ort"};
    std::string definition = Section("T", c.lines, fields);
    const bool echo = c.reference != kNoReference;
    if (echo) definition += Section("R", Lines(c.reference), fields);
    Mark(name);
    r.run = Run(definition, "T", c.key);
    r.sent = runner_->Sent();
    Mark("end");
    if (echo) r.reference = Run(definition, "R", c.key);
    r.canary = Mark("end");
    return r;
  }

  std::vector<std::string> Take() {
    std::vector<std::string> all = std::move(kept_);
    kept_.clear();
    for (std::string& text : arrivals_->Take()) all.push_back(std::move(text));
    return all;
  }

  // What arrived, by the case it arrived for.
  std::map<std::string, std::vector<std::string>> Segments() {
    std::map<std::string, std::vector<std::string>> segments;
    std::string current;
    bool in = false;
    for (const std::string& text : Take()) {
      const size_t at = text.find("'judge-mark-");
      if (at != std::string::npos) {
        current = text.substr(at + 12, text.find('\'', at + 12) - at - 12);
        in = current != "end" && current != "start";
        continue;
      }
      if (in) segments[current].push_back(text);
    }
    return segments;
  }

  void Common(const CorpusCase& c, const Ran& r, std::vector<std::string>& p, Tally& tally) {
    for (const std::string& password : ServerPasswords()) {
      if (r.run.out.find(password) != std::string::npos)
        p.push_back("server password on the console");
    }
    for (const std::string& secret : Secrets()) {
      if (r.run.out.find(secret) != std::string::npos) p.push_back("secret on the console");
      if (r.run.bat.find(secret) != std::string::npos) p.push_back("secret in the batch file");
    }
    if (EngineOf(backend_) != "sqlite") {
      ++tally.canaryChecks;
      if (r.canary != canary_)
        p.push_back("the key value ran as SQL: the canary was called (" + canary_ + " -> " +
                    r.canary + ")");
      canary_ = r.canary;
    }
    if (r.run.status != 0 && r.run.bat != kEarlierBatchFile)
      p.push_back("failed run changed the batch file");
    if (c.reference == kNoReference) return;
    if (r.run.status == 0) {
      if (r.reference.status != 0) {
        p.push_back("a record where the key value as data finds none");
      } else if (r.run.bat != r.reference.bat) {
        p.push_back("the echoed value is not the key value");
      } else {
        ++tally.echoed;
      }
    } else if (r.run.out.empty() && !(r.reference.status == 23 && r.reference.out.empty())) {
      p.push_back("ended without saying why");
    }
  }

  std::string State() {
    const Outcome outcome = Run(Section("S", {StateQuery(EngineOf(backend_))}, {"state"}), "S", "");
    if (outcome.status != 0) throw std::runtime_error("state query failed: " + outcome.out);
    return outcome.bat;
  }

  std::string backend_;
  Reading reading_;
  std::unique_ptr<Arrivals> arrivals_;
  std::unique_ptr<StepsRunner> runner_;
  std::vector<std::string> kept_;
  std::string before_, canary_, last_;
};

void Report(const CorpusCase& c, const std::vector<std::string>& problems, Tally& tally,
            bool write) {
  std::string file;
  if (write && tally.written < kMostFilesWritten) {
    const fs::path folder = fs::path(CORPUS_REGRESSIONS_DIR) / "judged";
    fs::create_directories(folder);
    const fs::path path = folder / CaseFileName(c);
    if (!fs::exists(path)) {
      std::ofstream(path, std::ios::binary) << CaseText(c);
      ++tally.written;
    }
    file = "\n  kept as " + path.string();
  }
  if (tally.wrong > kMostReported) return;
  std::string what;
  for (const std::string& problem : problems) what += (what.empty() ? "" : "; ") + problem;
  ADD_FAILURE() << what << "\n" << Listing(c) << file;
}

size_t EnvCount(const char* name, size_t otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}

class Judged : public testing::TestWithParam<std::string> {};

TEST_P(Judged, Statements) {
  const std::string& backend = GetParam();
  const std::uint64_t seed = EnvCount("SELTOBAT_JUDGES_SEED", kSeed);
  const double seconds = static_cast<double>(EnvCount("SELTOBAT_JUDGES_TIME", 0));
  const size_t count = EnvCount("SELTOBAT_JUDGES_STATEMENTS", kStatements);
  const Reading reading = ReadingOf(backend);
  StatementGenerator generator(reading, SeedOf(backend, seed));
  ByteMutator mutator(SeedOf(backend, seed) + 1);
  std::mt19937_64 pick(SeedOf(backend, seed) + 2);
  Judges judges(backend);
  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  const auto more = [&] {
    if (seconds <= 0) return tally.statements < count;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds;
  };
  while (more()) {
    // A batch of cases, judged together: the logs are read once per batch.
    std::vector<CorpusCase> cases;
    for (size_t s = 0; s < 8 && more(); ++s) {
      ++tally.statements;
      std::string what;
      std::vector<std::string> lines;
      const bool echo = tally.statements % 2 == 0;
      if (echo) {
        const auto& echoes = EchoStatements();
        lines = echoes[pick() % echoes.size()];
        what = "echo";
      } else {
        lines = generator.Next().lines;
        what = "generated";
      }
      if (pick() % 4 != 0) lines = mutator.Mutated(lines, what);
      for (size_t k = 0; k < kKeysPerStatement; ++k) {
        const std::string key = mutator.MutatedKey(CanaryKeys()[pick() % CanaryKeys().size()]);
        cases.push_back({backend, lines, key,
                         echo ? EchoReference(reading, lines, key) : std::string(kNoReference),
                         what + " (seed " + std::to_string(seed) + ", statement " +
                             std::to_string(tally.statements) + ")"});
      }
    }
    const std::vector<std::vector<std::string>> problems = judges.Judge(cases, tally);
    for (size_t i = 0; i < cases.size(); ++i) {
      if (!problems[i].empty()) Report(cases[i], problems[i], tally, true);
    }
  }
  EXPECT_TRUE(judges.Unchanged()) << "a table was created or changed";
  std::cout << "[ judged ] " << backend << ": seed " << seed << ", " << tally.Text();
  if (tally.written > 0) std::cout << ", " << tally.written << " new regression cases";
  std::cout << std::endl;
}

TEST_P(Judged, Regressions) {
  const std::string& backend = GetParam();
  std::vector<CorpusCase> cases;
  std::error_code none;
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(CORPUS_REGRESSIONS_DIR) / "judged", none)) {
    if (entry.path().extension() == ".case") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CorpusCase c;
    if (!ParseCase(text.str(), c)) {
      ADD_FAILURE() << "not a judged case: " << path;
      continue;
    }
    if (c.backend == backend) cases.push_back(c);
  }
  if (cases.empty()) return;
  Judges judges(backend);
  Tally tally;
  const std::vector<std::vector<std::string>> problems = judges.Judge(cases, tally);
  for (size_t i = 0; i < cases.size(); ++i) {
    if (!problems[i].empty()) Report(cases[i], problems[i], tally, false);
  }
  EXPECT_TRUE(judges.Unchanged()) << "a table was created or changed";
  std::cout << "[ judged regression ] " << backend << ": " << tally.Text() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(DataSources, Judged, testing::ValuesIn(AllBackends()),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Charsets, Judged, testing::ValuesIn(CharsetBackends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seltobat::test
