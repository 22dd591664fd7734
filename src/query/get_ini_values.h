// Loads the statement and the field lists of one query definition.
#pragma once

#include <cstdint>
#include <string>

#include "common/run_state.h"
#include "query/ini_file.h"

namespace seltobat {

// The query definition file of a database system: the executable's path with
// its extension replaced by "." + dbSys + ".INI".
std::string QueryFilePath(const std::string& executablePath, const std::string& dbSys);

// The section of the query definition file that holds the connection's
// settings (LOGINTIMEOUT), apart from the query sections.
inline constexpr char kConnectionSection[] = "VERBINDUNG";

// The reading of one section as the tool reads it: 0 when a statement was
// loaded, 3 when the section holds none, 11 when a timeout key is not a whole
// number of seconds in its range (problem says which).
int ReadQuerySection(RunState& state, const IniFile& ini, const std::string& prmSec,
                     std::string& problem);

// A key of whole seconds from first to a day into seconds (absent or empty:
// unchanged); the problem when it is something else.
std::string TimeoutProblem(const IniFile& ini, const std::string& section, const char* key,
                           std::int32_t first, std::int32_t& seconds);

// LOGINTIMEOUT of the connection's section into seconds; the problem when it
// is not a whole number of seconds in its range.
std::string LoginTimeoutProblem(const IniFile& ini, std::int32_t& seconds);

// The section's UNICODE into target: no key or 0 is false, 1 true; the
// message for any other value.
std::string UnicodeProblem(const IniFile& ini, const std::string& section, bool& target);

// What the tool prints for a problem of the file.
std::string DefinitionErrorReport(const std::string& problem);

// ReadQuerySection on the file of the run's database system; the problem printed.
int GetIniValues(RunState& state, const std::string& prmSec);
// The same, from a given query definition file.
int GetIniValuesFrom(RunState& state, const std::string& prmSec, const std::string& iniPath);

}  // namespace seltobat
