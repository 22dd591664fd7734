// seltobat-check on every backend: one section per kind of finding, each
// reported on its line, the final status, and the database unchanged after a
// check of statements that would insert and drop.
#include <gtest/gtest.h>

#include "database_state.h"
#include "run_fixture.h"

namespace seltobat::test {
namespace {

// A section with explicit entries: "KEY=value" lines after its header.
std::string Entries(const std::string& name, const std::vector<std::string>& lines) {
  std::string text = "[" + name + "]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Connector/ODBC names its own and the server's version in its messages:
// "[ma-3.1.15][10.11.19-MariaDB-...]" becomes "[MariaDB]".
std::string WithoutVersions(std::string out) {
  for (size_t at = out.find("[ma-"); at != std::string::npos; at = out.find("[ma-", at + 1)) {
    const size_t driverEnd = out.find(']', at);
    if (driverEnd == std::string::npos || out.compare(driverEnd + 1, 1, "[") != 0) continue;
    const size_t serverEnd = out.find(']', driverEnd + 1);
    if (serverEnd == std::string::npos) continue;
    out.replace(at, serverEnd + 1 - at, "[MariaDB]");
  }
  return out;
}

// The query definition file of the check: each section one case.
std::string CheckFile() {
  return Section("GUT", {"SELECT name, ort", "FROM customer WHERE kdnr = $parm01"},
                 {"KD_NAME", "KD_ORT"}) +
         Section("VERTIPPT", {"SELECT name, oort FROM customer WHERE kdnr = $parm01"},
                 {"KD_NAME", "KD_ORT"}) +
         Section("ZUWENIG", {"SELECT name FROM customer WHERE kdnr = $parm01"},
                 {"KD_NAME", "KD_ORT"}) +
         Entries("OHNETYP", {"SQL001=SELECT name, ort FROM customer", "FELD01=KD_NAME",
                             "FELD02=KD_ORT", "FTYP01=C", "FLEN01=10", "FLEN02=x"}) +
         Section("NAME", {"SELECT name, ort FROM customer"}, {"/A", "KD_ORT"}) +
         Section("ABGEWIESEN", {"SELECT name FROM customer WHERE kdnr = 123 /* $parm01 */"},
                 {"KD_NAME"}) +
         Entries("OHNESQL", {"SQL002=SELECT name FROM customer", "FELD01=KD_NAME"}) +
         Section("EINFUEGEN", {"INSERT INTO customer (kdnr, name) VALUES ($parm01, 'neu')"},
                 {"KD_NAME"}) +
         Section("WEG", {"DROP TABLE login"}, {"KD_NAME"});
}

// The environment names another build's seltobat-check (the Windows one).
std::string CheckExe() {
  const char* other = std::getenv("SELTOBAT_CHECK_EXE");
  return other && *other ? other : SELTOBAT_CHECK_EXE;
}

class Check : public RunTest {
 protected:
  // seltobat-check cred.txt ARGS..., in a folder with the tool's query
  // definition file; the first line, which names the file, is checked and
  // cut off.
  ProcessResult RunCheck(const std::vector<std::string>& more,
                         const std::string& file = CheckFile()) const {
    check_.WriteCredentials(backend_);
    check_.Write("seltobat." + backend_.dbSys + ".INI", file);
    std::vector<std::string> args = {"cred.txt"};
    args.insert(args.end(), more.begin(), more.end());
    ProcessResult result = check_.Run(args);
    EXPECT_EQ(result.err, "");
    for (const std::string& password : ServerPasswords()) {
      EXPECT_EQ(result.out.find(password), std::string::npos);
    }
    const size_t end = result.out.find('\n');
    const std::string first = result.out.substr(0, end);
    if (result.status != 10) {
      EXPECT_TRUE(first.starts_with("Abfragedefinition: ") &&
                  first.ends_with("seltobat." + backend_.dbSys + ".INI"))
          << first;
      result.out.erase(0, end == std::string::npos ? end : end + 1);
    }
    result.out = WithoutVersions(result.out);
    return result;
  }

  // Each form of the key value reaches the server: PostgreSQL reads neither
  // 'x' nor 'x''y' as an integer, so the text forms of "kdnr = $parm01" fail
  // there while the number form prepares, which one line says.
  std::string TextFormNotes(const std::string& section) const {
    if (backend_.name != "pg") return "";
    return "[" + section +
           "] Hinweis: der Schluesselwert kann nur eine Zahl sein: die Datenbank weist Text an "
           "seiner Stelle ab, Laeufe mit anderen Schluesselwerten als Zahlen enden mit 23\n";
  }

  // Tables and their checksums, read by the tool.
  std::string DatabaseState() const {
    Define(Section("STATE", {StateQuery(backend_.name)}, {"STATE"}));
    const ProcessResult result = Run("STATE", "");
    EXPECT_EQ(result.status, 0) << result.out;
    return box_.Read("out.bat");
  }

  // The environment names another build's seltobat-check (the Windows one).
  Sandbox check_{CheckExe()};
};

TEST_P(Check, EveryKindOfFindingOnItsLine) {
  const std::string before = DatabaseState();
  const ProcessResult result = RunCheck({});
  const std::string keys =
      "; Schluesselwert: Zahl eingesetzt, Text eingesetzt, Text mit ' eingesetzt\n";
  const std::string noResult =
      "Fehler: die Anweisung liefert keine Ergebnismenge: der Treiber nennt keine Spalten, jeder "
      "Lauf des Tools endet mit 23\n";
  const std::string refused =
      "Der Platzhalter steht in einem Kommentar; dort setzt seltobat nur leere "
      "Schluesselwerte und Zahlen ein";
  EXPECT_EQ(
      result.out,
      "[GUT] in Ordnung: 2 Spalte(n) fuer 2 Feld(er)" + keys + TextFormNotes("GUT") +
          "[VERTIPPT] Fehler: " +
          Dialect("die Anweisung laesst sich nicht vorbereiten: [HY000] [SQLite]no such "
                  "column: oort (1)",
                  "die Datenbank weist die Anweisung beim Beschreiben ab: [42703] ERROR: "
                  "column \"oort\" does not exist; No query has been executed with that "
                  "handle",
                  "die Anweisung laesst sich nicht vorbereiten: [42S22] [MariaDB]Unknown "
                  "column 'oort' in 'SELECT'") +
          "\n"
          "[ZUWENIG] Fehler: das Ergebnis hat 1 Spalte(n), es sind 2 FELD-Namen\n" +
          TextFormNotes("ZUWENIG") +
          "[OHNETYP] Fehler: Feld 2 (KD_ORT): FTYP02 fehlt in der Abfragedefinition\n"
          "[NAME] Fehler: Feld 1: der Name '/A' kann nicht mit set gesetzt werden\n"
          "[NAME] Hinweis: als Shell-Skript (*.sh): Feld 1: der Name '/A' ist kein Name einer "
          "Shell-Variablen (ASCII-Buchstaben, Ziffern und _, nicht mit einer Ziffer am Anfang)\n"
          "[ABGEWIESEN] Fehler: ein Schluesselwert (Text) wird abgewiesen: " +
          refused +
          "\n[ABGEWIESEN] Fehler: ein Schluesselwert (Text mit ') wird abgewiesen: " + refused +
          "\n"
          "[OHNESQL] Fehler: SQL001 fehlt oder ist leer: SQL002 und was folgt wird nie "
          "gelesen\n"
          "[OHNESQL] Fehler: SQL001 fehlt: die Sektion enthaelt keine Anweisung\n"
          "[EINFUEGEN] " +
          noResult + TextFormNotes("EINFUEGEN") + "[WEG] " + noResult +
          "9 Sektion(en) geprueft, 1 ohne Fehler, 8 mit Fehlern; 10 Fehler, " +
          Dialect("1", "4", "1") + " Hinweis(e)\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(DatabaseState(), before) << "the check changed the database";
}

// Named sections, a name that is not in the file, the columns with /D; notes
// alone leave status 0.
TEST_P(Check, NamedSectionsAndColumns) {
  const std::string notes = Entries(
      "HINWEISE", {"SQL001=SELECT name, ort, plz FROM customer WHERE kdnr = $parm01 OR name = "
                   "'$PARM01'",
                   "SQL001=SELECT 1", "FELD01=KD_NAME", "FELD02=kd_name", "FTYP01=C", "FTYP02=C",
                   "FLEN01=1", "FLEN02=1"});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string file = CheckFile();
  } cases[] = {
      {{"gut"},
       0,
       "[GUT] in Ordnung: 2 Spalte(n) fuer 2 Feld(er); Schluesselwert: Zahl eingesetzt, Text "
       "eingesetzt, Text mit ' eingesetzt\n" +
           TextFormNotes("GUT") +
           "1 Sektion(en) geprueft, 1 ohne Fehler, 0 mit Fehlern; 0 Fehler, " +
           Dialect("0", "1", "0") + " Hinweis(e)\n"},
      {{"/d", "ZUWENIG", "FEHLT"},
       2,
       "[ZUWENIG] Fehler: das Ergebnis hat 1 Spalte(n), es sind 2 FELD-Namen\n" +
           TextFormNotes("ZUWENIG") +
           "[ZUWENIG]   Spalte 1: name VARCHAR(200) -> FELD01 KD_NAME\n"
           "[ZUWENIG]   Spalte 2: - -> FELD02 KD_ORT\n"
           "[FEHLT] Fehler: die Sektion steht nicht in der Abfragedefinition\n"
           "2 Sektion(en) geprueft, 0 ohne Fehler, 2 mit Fehlern; 2 Fehler, " +
           Dialect("0", "1", "0") + " Hinweis(e)\n"},
      {{},
       0,
       "[HINWEISE] in Ordnung: 3 Spalte(n) fuer 2 Feld(er); Schluesselwert: Zahl eingesetzt, "
       "Text eingesetzt, Text mit ' eingesetzt\n"
       "[HINWEISE] Hinweis: SQL001 steht zweimal (Zeilen 2 und 3): es gilt die erste\n"
       "[HINWEISE] Hinweis: '$PARM01' nimmt den Schluesselwert nicht auf: nur das erste $parm, "
       "als $parm01 geschrieben\n"
       "[HINWEISE] Hinweis: das Ergebnis hat 3 Spalte(n), es sind 2 FELD-Namen: Spalte 3 und "
       "die folgenden werden nicht gelesen\n" +
           TextFormNotes("HINWEISE") +
           "[HINWEISE] Hinweis: Feld 2: der Name KD_NAME steht schon bei Feld 1, im Aufrufer gilt "
           "der Wert von Feld 2\n"
           "1 Sektion(en) geprueft, 1 ohne Fehler, 0 mit Fehlern; 0 Fehler, " +
           Dialect("4", "5", "4") + " Hinweis(e)\n",
       notes},
      // The file's errors once, on the line of their section; CODEPAGE as the
      // writer reads it (on Windows the console's code page holds instead).
      {{},
       2,
       std::string("[ZEIT] Fehler: Abschnitt [ZEIT]: TIMEOUT = 'x' ist keine ganze Zahl von 0 "
                   "bis 86400 (Sekunden)\n") +
           (check_.exeName().ends_with(".exe")
                ? "[CP] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: nicht verwendet "
                  "(kein $parm01)\n[CP] Hinweis: CODEPAGE wird hier nicht gelesen: cmd liest die "
                  "Batchdatei in der Codepage der Konsole\n"
                  "2 Sektion(en) geprueft, 1 ohne Fehler, 1 mit Fehlern; 1 Fehler, 1 Hinweis(e)\n"
                : "[CP] Fehler: CODEPAGE=UTF-8: diese Codepage kennt das Programm nicht; die "
                  "Batchdatei wird nicht geschrieben (bekannt sind 437, 708, 720, 737, 775, 850, "
                  "852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869, 874, 932, 936, "
                  "949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 10000, "
                  "10029, 20866, 21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, "
                  "28599, 28603, 28605, 54936, 65001; UTF-8 ist 65001)\n"
                  "2 Sektion(en) geprueft, 0 ohne Fehler, 2 mit Fehlern; 2 Fehler, 0 "
                  "Hinweis(e)\n"),
       Section("ZEIT", {"SELECT name FROM customer"}, {"KD_NAME"}) + "TIMEOUT=x\r\n" +
           Section("CP", {"SELECT name FROM customer"}, {"KD_NAME"}) + "CODEPAGE=UTF-8\r\n"},
      // UNICODE as the tool reads it; on Linux it needs CODEPAGE. On
      // Windows the console gives the code page, and psqlODBC's ANSI build
      // (the pg data source's) cannot give Unicode.
      {{},
       2,
       std::string("[UNI] Fehler: Abschnitt [UNI]: UNICODE = 'ja' ist weder 0 noch 1\n") +
           (check_.exeName().ends_with(".exe") && backend_.name == "pg"
                ? "[OHNECP] Fehler: UNICODE=1: jeder Lauf mit Text endet mit 11. Der Treiber "
                  "psqlodbca.so gibt Text nicht als Unicode heraus; die Unicode-Fassung von "
                  "psqlODBC verwenden: psqlodbcw (unter Debian eingetragen als 'PostgreSQL "
                  "Unicode', unter Windows als 'PostgreSQL Unicode(x64)' oder 'PostgreSQL "
                  "Unicode')\n"
                  "2 Sektion(en) geprueft, 0 ohne Fehler, 2 mit Fehlern; 2 Fehler, 0 Hinweis(e)\n"
            : check_.exeName().ends_with(".exe")
                ? "[OHNECP] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: nicht "
                  "verwendet (kein $parm01)\n"
                  "2 Sektion(en) geprueft, 1 ohne Fehler, 1 mit Fehlern; 1 Fehler, 0 Hinweis(e)\n"
                : "[OHNECP] Fehler: UNICODE=1 braucht CODEPAGE= im Abschnitt: die Codepage, in "
                  "der cmd die Batchdatei liest (chcp zeigt sie)\n"
                  "2 Sektion(en) geprueft, 0 ohne Fehler, 2 mit Fehlern; 2 Fehler, 0 "
                  "Hinweis(e)\n"),
       Section("UNI", {"SELECT name FROM customer"}, {"KD_NAME"}) + "UNICODE=ja\r\n" +
           Section("OHNECP", {"SELECT name FROM customer"}, {"KD_NAME"}) + "UNICODE=1\r\n"},
      // The connection's section, first or last, ends the check as it ends
      // every run of the tool.
      {{},
       11,
       "Fehler in der Abfragedefinition\nAbschnitt [VERBINDUNG]: LOGINTIMEOUT = '0' ist keine "
       "ganze Zahl von 1 bis 86400 (Sekunden)\n\n",
       "[VERBINDUNG]\r\nLOGINTIMEOUT=0\r\n" + CheckFile()},
      {{},
       11,
       "Fehler in der Abfragedefinition\nAbschnitt [VERBINDUNG]: CHECKTIMEOUT = 'lang' ist keine "
       "ganze Zahl von 1 bis 86400 (Sekunden)\n\n",
       CheckFile() + "[VERBINDUNG]\r\nCHECKTIMEOUT=lang\r\n"},
      // Statements that the tool always fails on, as the drivers describe them.
      {{},
       2,
       "[OHNEERGEBNIS] Fehler: die Anweisung liefert keine Ergebnismenge: der Treiber nennt keine "
       "Spalten, jeder Lauf des Tools endet mit 23\n"
       "1 Sektion(en) geprueft, 0 ohne Fehler, 1 mit Fehlern; 1 Fehler, 0 Hinweis(e)\n",
       Section("OHNEERGEBNIS",
               {Dialect("DELETE FROM customer WHERE kdnr = 0", "DO $$ BEGIN END $$",
                        "SELECT name INTO @q FROM customer LIMIT 1")},
               {"KD_NAME"})},
      // A line comment ends with its line: the lines after it run.
      {{},
       0,
       "[KOMMENTAR] in Ordnung: 2 Spalte(n) fuer 2 Feld(er); Schluesselwert: Zahl eingesetzt, "
       "Text eingesetzt, Text mit ' eingesetzt\n"
       "[KOMMENTAR] Hinweis: SQL001 endet in einem Zeilenkommentar: er endet mit der Zeile, die "
       "Zeilen danach gehoeren zur Anweisung\n" +
           TextFormNotes("KOMMENTAR") +
           "1 Sektion(en) geprueft, 1 ohne Fehler, 0 mit Fehlern; 0 Fehler, " +
           Dialect("1", "2", "1") + " Hinweis(e)\n",
       Section("KOMMENTAR",
               {"SELECT name, ort -- Name und Ort", "FROM customer WHERE kdnr = $parm01 -- Kunde"},
               {"KD_NAME", "KD_ORT"})},
  };
  for (const Case& c : cases) {
    const ProcessResult result = RunCheck(c.args, c.file);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
  }
}

TEST_P(Check, FailedConnectionEndsWith10) {
  Backend wrong = backend_;
  wrong.dsn = "seltobat_gibt_es_nicht";
  check_.WriteCredentials(wrong);
  check_.Write("seltobat." + backend_.dbSys + ".INI", CheckFile());
  const ProcessResult result = check_.Run({"cred.txt"});
  EXPECT_EQ(result.status, 10);
  // The tool's report, to the hint on where to look for the data source
  // (tests/e2e/connection_test.cpp holds it byte for byte).
  box_.WriteCredentials(wrong);
  Define(CustomerSection());
  const ProcessResult tool = Run("KUNDE", "123");
  EXPECT_EQ(tool.status, 10);
  EXPECT_TRUE(tool.out.starts_with("Exception bei Datenbank Connect\n[IM002] ")) << tool.out;
  EXPECT_NE(tool.out.find("\nHinweis: "), std::string::npos) << tool.out;
  EXPECT_TRUE(result.out.ends_with(tool.out)) << result.out;
}

// A procedure without a result: psqlODBC describes the CALL with no
// columns, and the tool ends 23 on it, as the check says.
TEST_P(Check, CallOfAProcedureWithoutResult) {
  if (backend_.name != "pg") GTEST_SKIP() << "a procedure of the test environment's PostgreSQL";
  const std::string file = Section("AUFRUF", {"CALL do_nothing()"}, {"KD_NAME"});
  const ProcessResult result = RunCheck({}, file);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out,
            "[AUFRUF] Fehler: die Anweisung liefert keine Ergebnismenge: der Treiber nennt keine "
            "Spalten, jeder Lauf des Tools endet mit 23\n"
            "1 Sektion(en) geprueft, 0 ohne Fehler, 1 mit Fehlern; 1 Fehler, 0 Hinweis(e)\n");
  Define(file);
  const ProcessResult tool = Run("AUFRUF", "");
  EXPECT_EQ(tool.status, 23);
  EXPECT_EQ(tool.out,
            "Exception bei Datenbank Open\n CALL do_nothing() \r\nDie Anweisung liefert "
            "keine Ergebnismenge\n\n");
}

// Without a credentials file: the usage text. /D may stand anywhere.
TEST_P(Check, CommandLine) {
  const std::string usage =
      "Falsche anzahl Parameter\n\n"
      "Befehlsformat: \n"
      "SELTOBAT-CHECK.EXE INI-Dateiname [Sektionsname ...] [/D] \n"
      "\n"
      "INI-Dateiname = Dateiname der Entschluesselten KARMODINE-INI \n"
      "Sektionsname  = zu pruefende Sektion; ohne Angabe jede Sektion \n"
      "/D            = Spalten des Ergebnisses neben den FELD-Namen zeigen \n"
      "\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"/D"}}) {
    const ProcessResult result = check_.Run(args);
    EXPECT_EQ(result.status, 99);
    EXPECT_EQ(result.out, usage);
  }
  check_.WriteCredentials(backend_);
  check_.Write("seltobat." + backend_.dbSys + ".INI", CheckFile());
  const ProcessResult result = check_.Run({"/D", "cred.txt", "GUT"});
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("[GUT]   Spalte 2: ort VARCHAR(200) -> FELD02 KD_ORT\n"),
            std::string::npos)
      << result.out;
}

// A field named as a variable that cmd or the shell relies on: a note
// naming which, for each such name.
TEST_P(Check, FieldNamesThatReplaceTheCallersVariables) {
  if (backend_.name != "sqlite") GTEST_SKIP() << "the names alone count";
  const std::string file = Section("NAMEN", {"SELECT name, ort, plz, note FROM customer"},
                                   {"path", "Pwd", "ERRORLEVEL", "KD_NAME"});
  const ProcessResult result = RunCheck({}, file);
  EXPECT_EQ(result.status, 0);
  const std::string note = "[NAMEN] Hinweis: Feld ";
  const std::string replaces = " ersetzt im Aufrufer eine Variable, auf die ";
  EXPECT_EQ(result.out,
            "[NAMEN] in Ordnung: 4 Spalte(n) fuer 4 Feld(er); Schluesselwert: nicht verwendet "
            "(kein $parm01)\n" +
                note + "1: der Name PATH" + replaces +
                "cmd und die Shell (*.sh) sich verlassen; einen anderen Namen waehlen\n" + note +
                "2: der Name PWD" + replaces +
                "die Shell (*.sh) sich verlaesst; einen anderen Namen waehlen\n" + note +
                "3: der Name ERRORLEVEL" + replaces +
                "cmd sich verlaesst; einen anderen Namen waehlen\n"
                "1 Sektion(en) geprueft, 1 ohne Fehler, 0 mit Fehlern; 0 Fehler, 3 Hinweis(e)\n");
}

// UNICODE=1, or on Linux CODEPAGE alone, on a driver that cannot give
// Unicode (psqlODBC's ANSI build) is an error naming the driver to take;
// UNICODE=0 keeps the driver's bytes, and the Unicode build passes.
TEST_P(Check, UnicodeOnADriverWithoutIt) {
  if (backend_.name != "pg") GTEST_SKIP() << "psqlODBC's ANSI build";
  if (check_.exeName().ends_with(".exe")) GTEST_SKIP() << "CODEPAGE is read on Linux";
  const std::string hint =
      "Der Treiber psqlodbca.so gibt Text nicht als Unicode heraus; die Unicode-Fassung von "
      "psqlODBC verwenden: psqlodbcw (unter Debian eingetragen als 'PostgreSQL Unicode', unter "
      "Windows als 'PostgreSQL Unicode(x64)' oder 'PostgreSQL Unicode')";
  const std::string ok =
      " in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: nicht "
      "verwendet (kein $parm01)\n";
  const std::string file =
      Section("U1", {"SELECT name FROM customer"}, {"KD_NAME"}) + "UNICODE=1\r\nCODEPAGE=1252\r\n" +
      Section("CP", {"SELECT name FROM customer"}, {"KD_NAME"}) + "CODEPAGE=850\r\n" +
      Section("U0", {"SELECT name FROM customer"}, {"KD_NAME"}) + "UNICODE=0\r\nCODEPAGE=850\r\n";
  struct Case {
    bool unicodeDriver;
    int status;
    std::string out;
  } cases[] = {
      {false, 2,
       "[U1] Fehler: UNICODE=1: jeder Lauf mit Text endet mit 11. " + hint +
           "\n[CP] Fehler: CODEPAGE=850 liest Text als Unicode: Laeufe mit anderen Zeichen als "
           "ASCII enden mit 11 (UNICODE=0 schreibt die Bytes des Treibers). " +
           hint + "\n[U0]" + ok +
           "3 Sektion(en) geprueft, 1 ohne Fehler, 2 mit Fehlern; 2 Fehler, 0 Hinweis(e)\n"},
      {true, 0,
       "[U1]" + ok + "[CP]" + ok + "[U0]" + ok +
           "3 Sektion(en) geprueft, 3 ohne Fehler, 0 mit Fehlern; 0 Fehler, 0 Hinweis(e)\n"},
  };
  for (const Case& c : cases) {
    if (c.unicodeDriver) backend_.dsn = TestEnv::Get().Value("PG_UNICODE_DSN");
    const ProcessResult result = RunCheck({}, file);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
  }
}

SELTOBAT_ON_ALL_BACKENDS(Check);

// A credentials file the check cannot use: its own message, the path, each
// key that is missing or empty and the record format; the tool's statuses.
class CheckCredentials : public Check {};

TEST_P(CheckCredentials, OwnMessageNamingTheKeys) {
  const std::string format =
      "Jeder Eintrag der Zugangsdatei hat zwei Zeilen, die Felder durch ; getrennt: die erste "
      "nennt den Abschnitt, die zweite Nummer, Schluessel und Wert (keine INI-Datei), zum "
      "Beispiel:\n1;KARMODINE;Datenbank\n1;LOGIN;karl\n2;KARMODINE;Datenbank\n2;PASS;geheim\n"
      "3;KARMODINE;Datenbank\n3;DATABASE;KARMODINE\n4;KARMODINE;Datenbank\n4;DB_SYSTEM;PG\n\n";
  struct Case {
    const char* file;  // nullptr: none
    std::string content;
    int status;
    std::string out;
  } cases[] = {
      {nullptr, "", 99, "Zugangsdatei nicht gefunden: 'cred.txt'\n\n"},
      {"cred.txt", "[KARMODINE]\r\nLOGIN=karl\r\nPASS=geheim\r\n", 5,
       "Zugangsdatei nicht verwendbar: 'cred.txt'\n  LOGIN fehlt\n  PASS fehlt\n  DATABASE "
       "fehlt\n  DB_SYSTEM fehlt\n" +
           format},
      {"cred.txt", CredentialsText("u", "", "d", "SQLITE"), 5,
       "Zugangsdatei nicht verwendbar: 'cred.txt'\n  PASS ist leer\n" + format},
      {"cred.txt", CredentialsText("u", "p", "d", "../SQLITE"), 5,
       "Zugangsdatei nicht verwendbar: 'cred.txt'\n  DB_SYSTEM '../SQLITE' ist kein gueltiger "
       "Name eines Datenbanksystems\n" +
           format},
  };
  for (const Case& c : cases) {
    Sandbox box{CheckExe()};
    if (c.file) box.Write(c.file, c.content);
    const ProcessResult result = box.Run({"cred.txt"});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
  }
}

INSTANTIATE_TEST_SUITE_P(OneBackend, CheckCredentials, testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace seltobat::test
