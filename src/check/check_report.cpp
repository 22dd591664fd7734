/*
 * Turns the finished report of a section into console text and adds its findings to running
 * totals. SectionLines and Count read the same report independently, and CountsLine words the
 * totals once the last section is counted. Nothing is printed here: the text goes back to the
 * caller, who also owns the CheckCounts.
 */
#include "check/check_report.h"

#include <algorithm>

namespace seltobat {
namespace {

bool HasErrors(const SectionReport& report) {
  return std::any_of(report.findings.begin(), report.findings.end(),
                     [](const Finding& f) { return f.severity == Severity::kError; });
}

}  // namespace

std::string SectionLines(const SectionReport& report, bool details) {
  const std::string prefix = "[" + report.name + "] ";
  std::string lines;
  // A statement that was not prepared (the database was busy) is not fine:
  // its note says so.
  if (!HasErrors(report) && !report.unprepared) {
    // Notes alone do not suppress this line: a section with one note gets it, then its Hinweis
    // line.
    lines +=
        prefix + "in Ordnung: " + report.result + "; Schluesselwert: " + report.keyHandling + "\n";
  }
  for (const Finding& finding : report.findings) {
    lines += prefix + (finding.severity == Severity::kError ? "Fehler: " : "Hinweis: ") +
             finding.text + "\n";
  }
  if (details) {
    for (const std::string& column : report.columnLines) lines += prefix + "  " + column + "\n";
  }
  return lines;
}

void Count(const SectionReport& report, CheckCounts& counts) {
  ++counts.sections;
  // Once per section, however many errors it has: CountsLine subtracts this from the sections.
  // Three sections, one of them with two errors, give 2 ohne Fehler, 1 mit Fehlern; 2 Fehler.
  if (HasErrors(report)) ++counts.sectionsWithErrors;
  for (const Finding& finding : report.findings) {
    ++(finding.severity == Severity::kError ? counts.errors : counts.notes);
  }
}

std::string CountsLine(const CheckCounts& counts) {
  return std::to_string(counts.sections) + " Sektion(en) geprueft, " +
         std::to_string(counts.sections - counts.sectionsWithErrors) + " ohne Fehler, " +
         std::to_string(counts.sectionsWithErrors) + " mit Fehlern; " +
         std::to_string(counts.errors) + " Fehler, " + std::to_string(counts.notes) +
         " Hinweis(e)\n";
}

}  // namespace seltobat
