/*
 * Tests a credentials file before the check logs in and words everything found as one message. A
 * missing file ends the test at once; otherwise each needed key is looked up in turn and its
 * problem collected. The caller takes an empty string as leave to go on.
 */
#include "check/credentials_check.h"

#include "db/credentials.h"
#include "db/set_db_usr.h"
#include "platform/platform.h"

namespace seltobat {
namespace {

constexpr char kRecordFormat[] =
    "Jeder Eintrag der Zugangsdatei hat zwei Zeilen, die Felder durch ; getrennt: die erste "
    "nennt den Abschnitt, die zweite Nummer, Schluessel und Wert (keine INI-Datei), zum "
    "Beispiel:\n"
    "1;KARMODINE;Datenbank\n"
    "1;LOGIN;karl\n"
    "2;KARMODINE;Datenbank\n"
    "2;PASS;geheim\n"
    "3;KARMODINE;Datenbank\n"
    "3;DATABASE;KARMODINE\n"
    "4;KARMODINE;Datenbank\n"
    "4;DB_SYSTEM;PG\n";

}  // namespace

std::string CredentialsProblem(const std::string& path) {
  if (!FileExists(path)) return "Zugangsdatei nicht gefunden: '" + path + "'\n";
  std::string lines;
  for (const char* key : {"LOGIN", "PASS", "DATABASE", "DB_SYSTEM"}) {
    const CredentialRecord record = ReadCredential("", key, 0, path);
    // An empty key in the record means that no entry was found, an empty value that the entry is
    // there but blank.
    if (record.key.empty()) {
      lines += "  " + std::string(key) + " fehlt\n";
    } else if (record.value.empty()) {
      lines += "  " + std::string(key) + " ist leer\n";
    } else if (std::string(key) == "DB_SYSTEM" && !IsPlainFileName(record.value)) {
      // The value becomes part of the query definition file's name.
      lines +=
          "  DB_SYSTEM '" + record.value + "' ist kein gueltiger Name eines Datenbanksystems\n";
    }
  }
  // Tested only after the loop, so one report names every bad key.
  if (lines.empty()) return {};
  return "Zugangsdatei nicht verwendbar: '" + path + "'\n" + lines + kRecordFormat;
}

}  // namespace seltobat
