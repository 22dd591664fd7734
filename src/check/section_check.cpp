#include "check/section_check.h"

#include <algorithm>

#include "check/ini_layout.h"
#include "check/shell_names.h"
#include "common/exit_status.h"
#include "common/field_label.h"
#include "common/run_state.h"
#include "common/text.h"
#include "output/output_form.h"
#include "output/reader_code_page.h"
#include "output/unicode_values.h"
#include "query/get_field_values.h"
#include "query/get_ini_values.h"
#include "query/ini_file.h"
#include "sql/earlier_statements.h"
#include "sql/key_name.h"
#include "sql/line_comments.h"
#include "sql/placeholder.h"
#include "sql/readers.h"
#include "sql/statement_to_send.h"

namespace seltobat {
namespace {

// One line for a report: a driver's message may span several.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Key values of each kind the tool is called with, for every way the
// statement can reach the database: a number, a text, a text that no
// literal can hold as it stands.
struct KeyKind {
  const char* label;
  const char* value;
};
constexpr KeyKind kNumberKey{"Zahl", "1"};
constexpr KeyKind kTextKey{"Text", "x"};
constexpr KeyKind kQuoteKey{"Text mit '", "x'y"};

std::string Handling(const KeyedStatement& variant, const std::string& statement) {
  if (!variant.refusal.empty()) return "abgewiesen";
  if (!variant.params.empty()) return "gebunden";
  return HasPlaceholder(statement) ? "eingesetzt" : "nicht verwendet";
}

// A line comment used to take the lines after it along: a section that
// switched lines off that way now runs them.
void CheckLineComments(const CheckTarget& target, const RunState& state, SectionReport& report) {
  if (target.dialect.engine == Engine::kUnknown || state.SqlLineEnds.empty()) return;
  const std::vector<size_t> places =
      CommentLineEnds(EngineReader(target.dialect), state.SqlStatement, state.SqlLineEnds);
  for (size_t line = 0; line + 1 < state.SqlLineEnds.size(); ++line) {
    if (!std::binary_search(places.begin(), places.end(), state.SqlLineEnds[line])) continue;
    report.findings.push_back(
        Note(KeyName("SQL", 3, static_cast<int>(line + 1)) +
             " endet in einem Zeilenkommentar: er endet mit der Zeile, die Zeilen danach "
             "gehoeren zur Anweisung"));
  }
}

enum class Outcome { kPrepared, kRefused, kFailed };

SectionBound BoundFor(std::int32_t statementTimeout, int checkSeconds) {
  if (statementTimeout > 0) return {statementTimeout, "TIMEOUT"};
  return {checkSeconds, "CHECKTIMEOUT"};
}

std::string TimeLimitText(const SectionBound& bound) {
  return "Zeitlimit von " + std::to_string(bound.seconds) + " Sekunden (" + bound.key +
         ") ueberschritten: die Datenbank hat die Anweisung in dieser Zeit nicht vorbereitet und "
         "beschrieben (wartet sie auf eine Sperre?)";
}

bool WatchFired(const CheckTarget& target) { return target.watch && target.watch->Fired(); }

// A database that was busy (a lock held elsewhere) says nothing of the
// statement: the check is to be run again. The record of the message (one a
// line) that says so; empty when none does. The lines after it are not the
// database's: the statement's own bound, which the busy timeout may reach,
// adds that it ran too long.
std::string BusyRecord(const std::string& message) {
  size_t begin = 0;
  for (;;) {
    const size_t end = std::min(message.find('\n', begin), message.size());
    const std::string record = message.substr(begin, end - begin);
    for (const char* sign : {"database is locked", "database table is locked",
                             "Lock wait timeout exceeded", "[55P03]"}) {
      if (record.find(sign) != std::string::npos) return record;
    }
    if (end == message.size()) return {};
    begin = end + 1;
  }
}

// A failed call that says nothing of the statement: the database was busy,
// or the section's bound ran out (the watch cancelled the wait). The
// database's busy answer goes first: SQLite's driver does not give up a wait
// for a locked file when cancelled, its busy timeout ends it. Reported here;
// true when it was one of these.
bool Interrupted(const CheckTarget& target, const std::string& message, const SectionBound& bound,
                 SectionReport& report) {
  if (const std::string record = BusyRecord(message); !record.empty()) {
    report.busy = true;
    report.findings.push_back(
        Note("die Datenbank war beschaeftigt (" + OneLine(record) +
             "): die Anweisung wurde nicht geprueft; bitte die Pruefung wiederholen"));
    return true;
  }
  if (WatchFired(target)) {
    report.findings.push_back(Error(TimeLimitText(bound)));
    return true;
  }
  return false;
}

// The database's refusal of one form of the statement: what failed, and the
// driver's text, which a report shows once.
struct Failure {
  std::string what;
  std::string driverText;
};

// The driver's text behind ": " where it is new to the section's report;
// where an earlier line showed it, a pointer there.
std::string DriverTextOnce(const std::string& text, std::vector<std::string>& shown) {
  if (std::find(shown.begin(), shown.end(), text) != shown.end()) return " (Meldung wie oben)";
  shown.push_back(text);
  return ": " + text;
}

// Prepares one form of the statement as the tool would, the driver's count of
// markers checked, and describes its result into description when asked.
// bindsAfterPaste: another form, with the key value pasted, was prepared
// already, so a failure of this bound form is one of the key value's place.
// failure: the database's refusal of this form, for the caller to weigh
// against the other forms; timeouts, a busy database and the tool's refusals
// go to the report at once.
Outcome PrepareVariant(CheckTarget& target, const KeyedStatement& variant, bool bindsAfterPaste,
                       const SectionBound& bound, StatementDescription* description,
                       Failure& failure, SectionReport& report) {
  Query& query = target.dm1.Qry1;
  query.SqlClear();
  query.SqlAdd(variant.sql);
  query.Params = variant.params;
  try {
    query.Prepare();
  } catch (const DatabaseError& error) {
    // Prepared, but the markers do not match: the tool's refusal of the key value.
    // Some drivers refuse it themselves when they count the markers otherwise.
    const bool refused = query.Prepared() || bindsAfterPaste;
    query.SqlClear();
    if (Interrupted(target, error.what(), bound, report)) return Outcome::kFailed;
    failure.driverText = OneLine(error.what());
    if (refused) return Outcome::kRefused;
    failure.what = "die Anweisung laesst sich nicht vorbereiten";
    return Outcome::kFailed;
  }
  // The statement prepared is the one described: each form is prepared once.
  if (description) *description = DescribePrepared(query);
  query.SqlClear();
  if (description && !description->describeError.empty()) {
    const std::string& message = description->describeError;
    if (Interrupted(target, message, bound, report)) return Outcome::kFailed;
    failure = {"die Datenbank weist die Anweisung beim Beschreiben ab", OneLine(message)};
    return Outcome::kFailed;
  }
  return Outcome::kPrepared;
}

void CheckColumns(const CheckTarget& target, const RunState& state,
                  const StatementDescription& description, SectionReport& report) {
  const size_t columns = description.columns.size();
  const size_t fields = state.FieldNames.size();
  // A driver describes the first statement of several only.
  const bool several = target.dialect.engine == Engine::kUnknown ||
                       SeveralStatements(EngineReader(target.dialect), state.SqlStatement);
  if (several && target.dialect.engine != Engine::kUnknown) {
    report.findings.push_back(
        Note("der Text enthaelt mehrere Anweisungen: beschrieben wird nur die erste"));
  }
  if (columns == 0) {
    report.result =
        "Ergebnis nicht beschrieben: der Treiber nennt vor dem Ausfuehren keine Spalten";
    // This driver was measured to name a query's columns before it runs:
    // without any, every run of the tool ends 23.
    if (!several) {
      report.findings.push_back(
          Error("die Anweisung liefert keine Ergebnismenge: der Treiber nennt keine Spalten, "
                "jeder Lauf des Tools endet mit 23"));
    }
    return;
  }
  report.result =
      std::to_string(columns) + " Spalte(n) fuer " + std::to_string(fields) + " Feld(er)";
  if (columns < fields) {
    report.findings.push_back(Error("das Ergebnis hat " + std::to_string(columns) +
                                    " Spalte(n), es sind " + std::to_string(fields) +
                                    " FELD-Namen"));
  } else if (columns > fields) {
    report.findings.push_back(Note("das Ergebnis hat " + std::to_string(columns) +
                                   " Spalte(n), es sind " + std::to_string(fields) +
                                   " FELD-Namen: Spalte " + std::to_string(fields + 1) +
                                   " und die folgenden werden nicht gelesen"));
  }
  for (size_t i = 0; i < std::max(columns, fields); ++i) {
    std::string line = "Spalte " + std::to_string(i + 1) + ": ";
    line += i < columns ? description.columns[i].name + " " + description.columns[i].type : "-";
    line += " -> ";
    line +=
        i < fields ? KeyName("FELD", 2, static_cast<int>(i + 1)) + " " + state.FieldNames[i] : "-";
    report.columnLines.push_back(std::move(line));
  }
}

void CheckFields(const RunState& state, SectionReport& report) {
  if (state.FieldNames.empty()) {
    report.findings.push_back(Note("keine FELD-Namen: die Batchdatei setzt nichts"));
  }
  for (size_t k = 0; k < state.FieldNames.size(); ++k) {
    if (std::string problem = FieldEntryProblem(state, k); !problem.empty()) {
      report.findings.push_back(Error(problem));
    }
    // The caller's file name picks the form: a name that only another form
    // refuses fails only the runs that ask for that form.
    for (const OutputFormRow& form : OutputForms()) {
      std::string problem = form.nameProblem(k, state.FieldNames[k]);
      if (problem.empty()) continue;
      report.findings.push_back(form.shown.empty()
                                    ? Error(std::move(problem))
                                    : Note(std::string(form.shown) + ": " + problem));
    }
    if (std::string note = ReservedNameNote(k, state.FieldNames[k]); !note.empty()) {
      report.findings.push_back(Note(std::move(note)));
    }
    for (size_t j = 0; j < k; ++j) {
      if (state.FieldNames[j] == state.FieldNames[k]) {
        report.findings.push_back(Note(FieldNumber(k) + ": der Name " + state.FieldNames[k] +
                                       " steht schon bei " + FieldNumber(j) +
                                       ", im Aufrufer gilt der Wert von " + FieldNumber(k)));
        break;
      }
    }
  }
}

// The code page in which the batch file will be read, where the section says it.
void CheckCodePage(const CheckTarget& target, const RunState& state, SectionReport& report) {
  const size_t before = report.findings.size();
  if (CodePageKeyRead()) {
    if (std::string problem = CodePageProblem(state.CodePage); !problem.empty()) {
      report.findings.push_back(Error(problem));
    }
  } else if (!state.CodePage.empty()) {
    report.findings.push_back(
        Note("CODEPAGE wird hier nicht gelesen: cmd liest die Batchdatei in der Codepage der "
             "Konsole"));
  }
  if (std::string problem = UnicodeCodePageProblem(state); !problem.empty()) {
    report.findings.push_back(Error(problem));
  }
  // One error at a time: a code page that cannot be used goes first.
  if (state.Unicode && !target.noUnicode.empty() && report.findings.size() == before) {
    report.findings.push_back(Error(
        (state.UnicodeByCodePage
             ? "CODEPAGE=" + state.CodePage +
                   " liest Text als Unicode: Laeufe mit anderen Zeichen als ASCII enden mit 11 "
                   "(UNICODE=0 schreibt die Bytes des Treibers). "
             : std::string("UNICODE=1: jeder Lauf mit Text endet mit 11. ")) +
        target.noUnicode));
  }
}

// Each distinct form of the statement that the key values give is prepared
// once, until one fails: the others would mostly fail alike. The first that
// prepares is described.
void CheckStatementForms(CheckTarget& target, const RunState& state, const SectionBound& bound,
                         SectionReport& report) {
  const std::string& statement = state.SqlStatement;
  std::vector<std::string> handling;
  std::vector<std::pair<std::pair<std::string, size_t>, Outcome>> seen;
  std::vector<std::pair<std::string, Failure>> failures;  // form, the database's refusal
  std::vector<std::string> shown;                         // driver texts in the report
  bool described = false;
  bool stopped = false;  // a timeout or a busy database: the other forms would wait alike
  for (const KeyKind& kind : {kNumberKey, kTextKey, kQuoteKey}) {
    const KeyedStatement variant =
        StatementToSend(statement, state.SqlLineEnds, kind.value, target.dialect);
    handling.push_back(std::string(kind.label) + " " + Handling(variant, statement));
    if (!variant.refusal.empty()) {
      report.findings.push_back(Error("ein Schluesselwert (" + std::string(kind.label) +
                                      ") wird abgewiesen: " + variant.refusal));
      continue;
    }
    const std::pair<std::string, size_t> form{variant.sql, variant.params.size()};
    auto earlier = std::find_if(seen.begin(), seen.end(),
                                [&](const auto& entry) { return entry.first == form; });
    Outcome outcome = earlier == seen.end() ? Outcome::kFailed : earlier->second;
    if (earlier == seen.end() && !stopped) {
      // Every form is described where the driver may be asked: a driver that
      // prepares only on its side sends the statement to the server then.
      StatementDescription description;
      const bool bindsAfterPaste =
          !variant.params.empty() && std::any_of(seen.begin(), seen.end(), [](const auto& entry) {
            return entry.first.second == 0 && entry.second == Outcome::kPrepared;
          });
      Failure failure;
      outcome = PrepareVariant(target, variant, bindsAfterPaste, bound,
                               target.describe ? &description : nullptr, failure, report);
      seen.push_back({form, outcome});
      if (outcome == Outcome::kFailed && failure.what.empty()) stopped = true;
      if (outcome == Outcome::kRefused) {
        report.findings.push_back(Error("ein Schluesselwert (" + std::string(kind.label) +
                                        ") wird abgewiesen" +
                                        DriverTextOnce(failure.driverText, shown)));
      } else if (!failure.what.empty()) {
        failures.emplace_back(kind.label, std::move(failure));
      }
      if (outcome == Outcome::kPrepared && target.describe && !described) {
        described = true;
        CheckColumns(target, state, description, report);
      }
    }
    if (outcome == Outcome::kRefused) handling.back() = std::string(kind.label) + " abgewiesen";
  }
  // Where no form prepares, the statement is at fault; where another form
  // does, only the key values of the failing one.
  const bool anyPrepared = std::any_of(seen.begin(), seen.end(), [](const auto& entry) {
    return entry.second == Outcome::kPrepared;
  });
  // Only the number prepares: the key stands where the database wants a
  // number (a column of numbers), which one line says.
  const bool numberOnly = anyPrepared && failures.size() == 2 &&
                          failures[0].first == kTextKey.label &&
                          failures[1].first == kQuoteKey.label;
  if (numberOnly) {
    report.findings.push_back(
        Note("der Schluesselwert kann nur eine Zahl sein: die Datenbank weist Text an seiner "
             "Stelle ab, Laeufe mit anderen Schluesselwerten als Zahlen enden mit 23"));
  } else if (anyPrepared) {
    for (const auto& [label, failure] : failures) {
      report.findings.push_back(Note("ein Schluesselwert (" + label + "): " + failure.what +
                                     DriverTextOnce(failure.driverText, shown) +
                                     "; Laeufe mit solchen Schluesselwerten enden mit 23"));
    }
  } else if (!failures.empty()) {
    // No form prepares: the statement is at fault, whatever the key.
    const Failure& first = failures.front().second;
    report.findings.push_back(Error(first.what + DriverTextOnce(first.driverText, shown)));
  }
  report.unprepared = stopped && !anyPrepared;
  report.keyHandling = !HasPlaceholder(statement)
                           ? "nicht verwendet (kein $parm01)"
                           : handling[0] + ", " + handling[1] + ", " + handling[2];
}

}  // namespace

SectionBound BoundOf(const IniFile& ini, const std::string& section, int checkSeconds) {
  RunState state;
  std::string problem;
  ReadQuerySection(state, ini, section, problem);
  return BoundFor(state.StatementTimeout, checkSeconds);
}

SectionReport TimedOutSection(const std::string& section, const SectionBound& bound) {
  SectionReport report;
  report.name = section;
  report.findings.push_back(
      Error(TimeLimitText(bound) + "; der Treiber hat das Warten nicht beendet"));
  return report;
}

SectionReport CheckSection(CheckTarget& target, const IniFile& ini,
                           const std::vector<IniLine>& lines, const std::string& section,
                           bool known) {
  SectionReport report;
  report.name = section;
  if (!known) {
    report.findings.push_back(Error("die Sektion steht nicht in der Abfragedefinition"));
    return report;
  }
  report.findings = LayoutFindings(lines, section);

  RunState state;  // as the tool reads the section
  std::string problem;
  const int read = ReadQuerySection(state, ini, section, problem);
  if (read == kStatusNoStatement) {
    // The tool reads the fields only after a statement.
    report.findings.push_back(Error("SQL001 fehlt: die Sektion enthaelt keine Anweisung"));
    return report;
  }
  if (read != kStatusOk) {
    report.findings.push_back(Error(problem));
    return report;
  }
  if (std::string note = PlaceholderProblem(state.SqlStatement); !note.empty()) {
    report.findings.push_back(Note(std::move(note)));
  }
  CheckCodePage(target, state, report);
  CheckLineComments(target, state, report);
  // Preparing and describing end within the section's bound: the watch
  // cancels a longer wait (the caller leaves behind one that the driver does
  // not give up).
  const SectionBound bound = BoundFor(state.StatementTimeout, target.checkSeconds);
  if (target.watch) target.watch->Start(bound.seconds);
  CheckStatementForms(target, state, bound, report);
  if (target.watch) target.watch->Stop();
  if (!target.describe) report.result = "Ergebnis nicht beschrieben: " + target.noDescribeReason;

  CheckFields(state, report);
  return report;
}

}  // namespace seltobat
