#include "sql/refusal_reasons.h"

namespace seltobat::reasons {

const char kEscapeCut[] =
    "Der Platzhalter steht im Literal direkt nach einem Escape mit \\, das der Schluesselwert "
    "fortsetzen wuerde; bitte den Rueckstrich verdoppeln (\\\\) oder das Escape ausschreiben";
const char kTokenCut[] =
    "Ein $ der Anweisung bildet mit dem Platzhalter ein $-Literal; bitte ein Leerzeichen "
    "zwischen beide setzen";
const char kUnicodeLiteral[] =
    "Der Platzhalter steht in einem U&'...'-Literal; bitte ein einfaches Literal "
    "('...$parm01...') schreiben";
const char kUnicodeOff[] =
    "Vor dem Platzhalter steht ein U&'...'-Literal, das PostgreSQL mit "
    "standard_conforming_strings=off nicht annimmt; bitte ein einfaches Literal schreiben";
const char kBitLiteral[] =
    "Der Platzhalter steht in einem Bit- oder Hex-Literal (B'...', X'...'); dort setzt seltobat "
    "nur leere Schluesselwerte und Zahlen ein";
const char kQuotedName[] =
    "Der Platzhalter steht in einem Namen in Anfuehrungszeichen; dort setzt seltobat nur leere "
    "Schluesselwerte und Zahlen ein. Fuer einen Text bitte '$parm01' schreiben";
const char kComment[] =
    "Der Platzhalter steht in einem Kommentar; dort setzt seltobat nur leere Schluesselwerte und "
    "Zahlen ein";
const char kVersionComment[] =
    "Vor dem Platzhalter steht ein versionsabhaengiger Kommentar (/*!nnnnn ... */); ob die "
    "Datenbank seinen Inhalt liest, weiss seltobat nicht. Bitte ihn ohne Versionsnummer schreiben";
const char kDollarEnd[] =
    "Der Schluesselwert beendete das $-Literal, in dem der Platzhalter steht; bitte ein "
    "einfaches Literal ('...$parm01...') schreiben";
const char kEarlierStatement[] =
    "Vor der Anweisung mit dem Platzhalter steht eine Anweisung, die nicht nur liest (sie "
    "beginnt nicht mit SELECT oder WITH, oder sie ruft eine Funktion auf): sie kann die "
    "Einstellungen aendern, nach denen die Datenbank den Schluesselwert liest. Ein "
    "Schluesselwert, der keine Zahl ist, wird hier nicht eingesetzt. Bitte die Anweisung allein "
    "in den Abschnitt schreiben";

namespace {

// Where no reason for the unknown reading was noted.
constexpr std::string_view kUnknownWriting = "seltobat kennt die Schreibweise der Datenbank nicht";

std::string Unknown(std::string_view unknownWhy) {
  return std::string(unknownWhy.empty() ? kUnknownWriting : unknownWhy);
}

constexpr std::string_view kNotSent =
    ": seltobat sendet dort keine Anweisung und keinen Schluesselwert mit Bytes ueber 127, "
    "denn wo ein Literal, ein Name oder ein Kommentar endet, haengt dann vom Zeichen davor ab";

std::string UnknownSetName(std::string_view charset) {
  return "Die Sitzung der Datenbank liest im Zeichensatz '" + std::string(charset) +
         "', dessen Bytes ueber 127 seltobat nicht kennt";
}

// A character for the report: a control character (the CR that psqlODBC
// drops) by its code.
std::string Character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) return "mit dem Code " + std::to_string(byte);
  return std::string(1, c);
}

// A driver's pass that would change the key value or its place.
std::string KeyPassReason(std::string_view driver, const std::string& what) {
  return "Der Treiber (" + std::string(driver) +
         ") liest die Anweisung vor der Datenbank mit eigenen Regeln: " + what +
         ". Bitte die Anweisung so schreiben, dass Literale, Namen und Kommentare fuer beide "
         "gleich enden (z.B. keine Anfuehrungszeichen oder \\ in Kommentaren), oder den "
         "Schluesselwert ohne dieses Zeichen angeben";
}

// A driver's pass that would change the statement's own text.
std::string StatementPassReason(std::string_view driver, const std::string& what,
                                std::string_view shown) {
  return "Der Treiber (" + std::string(driver) +
         ") liest die Anweisung vor der Datenbank mit eigenen Regeln: " + what + " (bei '" +
         std::string(shown) +
         "'). Bitte die Anweisung so schreiben, dass Literale, Namen und Kommentare fuer beide "
         "gleich enden (z.B. keine Anfuehrungszeichen oder \\ in Kommentaren)";
}

}  // namespace

std::string StrayPlaceholder(std::string_view written) {
  // Appended piece by piece: GCC 12 warns of an overlap that cannot be
  // (-Wrestrict) for "'" + std::string(...) here.
  std::string note = "'";
  note += written;
  return note +
         "' nimmt den Schluesselwert nicht auf: nur das erste $parm, als $parm01 geschrieben";
}

std::string UnknownEngine(std::string_view dbmsName) {
  return "seltobat kennt die Schreibweise der Datenbank '" + std::string(dbmsName) + "' nicht";
}

std::string SettingUnread(std::string_view setting, std::string_view dbmsName) {
  return "seltobat konnte die Einstellung '" + std::string(setting) + "' der Datenbank '" +
         std::string(dbmsName) + "' nicht lesen";
}

std::string UnknownStandardStrings(std::string_view value) {
  return "standard_conforming_strings hat den unbekannten Wert '" + std::string(value) + "'";
}

std::string SqlMode(std::string_view mode, SqlModeWhy why) {
  std::string_view because;
  switch (why) {
    case SqlModeWhy::kVersionUnread:
      because = "und seltobat kann die Version der Datenbank nicht lesen";
      break;
    case SqlModeWhy::kNotImitated:
      because = "dessen Schreibweise seltobat nicht nachbildet";
      break;
    case SqlModeWhy::kUnknown:
      because = "den seltobat nicht kennt";
      break;
  }
  return "Die Sitzung der Datenbank hat den SQL-Modus '" + std::string(mode) + "', " +
         std::string(because) +
         ": ein Schluesselwert, der keine Zahl ist, wird nicht eingesetzt. Bitte den Modus fuer "
         "die Datenquelle abschalten";
}

std::string UnknownReadingText(std::string_view unknownWhy) {
  return Unknown(unknownWhy) +
         ", und die Anweisung enthaelt Zeichen, die Datenbanken verschieden lesen (\\, $, `, [, #, "
         "ein Literal mit Vorsatz wie E'...' oder N'...', -- ohne Leerzeichen danach, /*!, "
         "verschachtelte Kommentare): ein Schluesselwert, der keine Zahl ist, wird hier nicht "
         "eingesetzt. Bitte die Anweisung ohne diese Zeichen schreiben";
}

std::string UnknownReadingLine(std::string_view unknownWhy, std::string_view lineKey) {
  return Unknown(unknownWhy) + ", und ob die Zeile " + std::string(lineKey) +
         " in einem Kommentar endet, lesen Datenbanken verschieden: ob die Zeilen danach zur "
         "Anweisung gehoeren, ist nicht sicher. Bitte den Kommentar als /* ... */ schreiben";
}

std::string CodePage(unsigned codePage) {
  return "Windows liest die Anweisung in der ANSI-Codepage " + std::to_string(codePage) +
         ", in der das zweite Byte eines Zeichens ein ASCII-Zeichen wie \\ oder ' sein kann" +
         std::string(kNotSent) + ". Bitte Anweisung und Schluesselwert in ASCII schreiben";
}

std::string TrailingCharset(std::string_view charset) {
  const std::string name = charset.empty() ? std::string("(unbekannt)") : std::string(charset);
  return "Die Verbindung sendet im Zeichensatz '" + name +
         "', in dem das zweite Byte eines Zeichens ein ASCII-Zeichen wie \\ oder ' sein kann" +
         std::string(kNotSent) +
         ". Bitte fuer die Datenquelle einen Zeichensatz wie UTF-8 oder Latin-1 einstellen";
}

std::string UnknownCharsetDash(std::string_view charset, std::string_view lineKey) {
  return UnknownSetName(charset) + ": ob '--' vor einem solchen Byte in der Zeile " +
         std::string(lineKey) +
         " einen Kommentar beginnt, ist nicht sicher. Bitte ein Leerzeichen nach '--' setzen "
         "oder fuer die Datenquelle einen Zeichensatz wie utf8mb4 einstellen";
}

std::string UnknownCharsetText(std::string_view charset) {
  return UnknownSetName(charset) +
         ": ein Schluesselwert, der keine Zahl ist, wird nicht eingesetzt, wenn er oder die "
         "Anweisung Bytes ueber 127 enthaelt. Bitte fuer die Datenquelle einen Zeichensatz wie "
         "utf8mb4 einstellen";
}

std::string DriverActsOnKey(std::string_view driver, char c) {
  return KeyPassReason(driver, "er liest das Zeichen " + Character(c) +
                                   " des Schluesselwerts als Teil der Anweisung und wuerde es "
                                   "umschreiben");
}

std::string DriverMovesEnds(std::string_view driver) {
  return KeyPassReason(driver,
                       "der Schluesselwert verschoebe fuer ihn, wo ein Literal, ein Name "
                       "oder ein Kommentar der Anweisung endet");
}

std::string DriverDropsKey(std::string_view driver) {
  return KeyPassReason(driver,
                       "er sendet mehrere Anweisungen ohne ihre Kommentare und naehme so die "
                       "Stelle des Schluesselwerts mit dem Kommentar weg, in dem sie steht");
}

std::string DriverActsOnStatement(std::string_view driver, char c, std::string_view shown) {
  return StatementPassReason(driver,
                             "er liest das Zeichen " + Character(c) +
                                 " als Teil der Anweisung und wuerde es umschreiben, die "
                                 "Datenbank liest es in einem Literal, Namen oder Kommentar",
                             shown);
}

std::string DriverDropsText(std::string_view driver, std::string_view shown) {
  return StatementPassReason(driver,
                             "er sendet mehrere Anweisungen ohne ihre Kommentare und entfernt "
                             "so Text, den die Datenbank als Teil der Anweisung liest",
                             shown);
}

}  // namespace seltobat::reasons
