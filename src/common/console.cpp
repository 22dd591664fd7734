/*
 * Writes the tool's console text to standard output, all of it through Print. The trace functions
 * write only while DebugMode is exactly 1, and PrintFailure frames a message with the header and
 * the usage text.
 */
#include "common/console.h"

#include <cstdio>
#include <string>

namespace seltobat {

// Writes by length, so the view needs no terminating zero and a '%' in the text is printed as it
// stands.
void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void Trace(const RunState& state, std::string_view text) {
  if (state.DebugMode == 1) Print(text);
}

// The caller pads the name so that the equals signs line up: "KEY " and "7" give "  KEY  = '7'".
// The quotes make blanks at either end of the value visible.
std::string ValueLine(std::string_view paddedName, std::string_view value) {
  std::string line = "  ";
  line.append(paddedName).append(" = '").append(value).append("'\n");
  return line;
}

void TraceValue(const RunState& state, std::string_view paddedName, std::string_view value) {
  if (state.DebugMode == 1) Print(ValueLine(paddedName, value));
}

void TraceStatement(const RunState& state, std::string_view heading, std::string_view statement) {
  // Leaves before the text is built, so a run without tracing does not copy the statement.
  if (state.DebugMode != 1) return;
  std::string lines = "  >>>>> ";
  lines.append(heading).append(" <<<<<\n  '").append(statement).append("'\n");
  Print(lines);
}

void PrintHeader() {
  Print(
      "\n"
      "******************************************************\n"
      "** (c) KARMODINE-Projekt, alle Rechte vorbehalten   **\n"
      "** Projekt      : KARMODINE                         **\n"
      "** Tool         : SELTOBAT                          **\n"
      "** Beschreibung : Ausfuehren einer SQL-Anweisung    **\n"
      "**                und erstellen einer Comanddatei   **\n"
      "**                aus den Resultierenden Daten      **\n"
      "******************************************************\n"
      "\n");
}

void PrintUsage() {
  Print(
      "Befehlsformat: \n"
      "SELTOBAT.EXE Sektionsname CMD-Dateiname INI-Dateiname 0/1 \n"
      "\n"
      "Sektionsname  = Name der Sektion in der Ini-Datei \n"
      "CMD-Dateiname = Name der Batchdatei die erzeugt werden soll \n"
      "INI-Dateiname = Dateiname der Entschluesselten KARMODINE-INI \n"
      "Parameter     = Schluesselwert \n"
      "\n"
      "Beispiel:\n"
      "SELTOBAT.EXE GETTERM .\\FILES\\KM.BAT .\\FILES\\KM.INI \" \"\n"
      "\n");
}

// No line break is added after the message; it must bring its own, or the usage text continues on
// its last line.
void PrintFailure(std::string_view message) {
  PrintHeader();
  Print(message);
  PrintUsage();
}

}  // namespace seltobat
