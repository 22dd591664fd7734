// The tool's fixed console texts, written out here on their own so that tests
// compare the output byte for byte against an independent copy.
#pragma once

#include <string>

namespace seltobat::test {

inline const std::string kBanner =
    "\n"
    "******************************************************\n"
    "** (c) KARMODINE-Projekt, alle Rechte vorbehalten   **\n"
    "** Projekt      : KARMODINE                         **\n"
    "** Tool         : SELTOBAT                          **\n"
    "** Beschreibung : Ausfuehren einer SQL-Anweisung    **\n"
    "**                und erstellen einer Comanddatei   **\n"
    "**                aus den Resultierenden Daten      **\n"
    "******************************************************\n"
    "\n";

inline const std::string kUsage =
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
    "\n";

inline const std::string kCredentialError =
    "Fehler beim Ermitteln des DB-Usr/DB-Pwd/Db-Name\n"
    "Quelle: '..\\..\\FILES\\KARMODINE.INI'\n";

}  // namespace seltobat::test
