// Loads the statement and the field lists of one query definition.
#pragma once

#include <string>

#include "common/run_state.h"

namespace seltobat {

// The query definition file of a database system: the executable's path with
// its extension replaced by "." + dbSys + ".INI".
std::string QueryFilePath(const std::string& executablePath, const std::string& dbSys);

// A numbered key of a query definition: prefix and index padded with zeros to
// width ("SQL", 3, 7 gives SQL007; "FTYP", 2, 12 gives FTYP12).
std::string KeyName(const char* prefix, int width, int index);

// The section of the query definition file that holds the connection's
// settings (LOGINTIMEOUT), apart from the query sections.
inline constexpr char kConnectionSection[] = "VERBINDUNG";

// 0 when a statement was loaded, 3 when the section holds none, 11 when a
// timeout key is not a whole number of seconds in its range (reason printed).
int GetIniValues(RunState& state, const std::string& prmSec);
// The same, from a given query definition file.
int GetIniValuesFrom(RunState& state, const std::string& prmSec, const std::string& iniPath);

}  // namespace seltobat
