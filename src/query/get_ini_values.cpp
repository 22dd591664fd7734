#include "query/get_ini_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/code_page_number.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/name_case.h"
#include "common/text.h"
#include "platform/platform.h"
#include "query/ini_file.h"
#include "query/query_file.h"
#include "sql/key_name.h"

namespace seltobat {
namespace {

constexpr int kLastStatementLine = 999;
constexpr int kLastField = 99;
constexpr int kLongestTimeout = 86400;  // a day: nothing a batch job waits for longer

// Whole seconds from first to kLongestTimeout, written as plain digits; none
// for any other text.
std::optional<std::int32_t> Seconds(const Text& value, std::int32_t first) {
  const std::optional<std::int64_t> seconds =
      RangedNumber(value, first, kLongestTimeout, Signed::kNo);
  if (!seconds) return std::nullopt;
  return static_cast<std::int32_t>(*seconds);
}

}  // namespace

std::string TimeoutProblem(const IniFile& ini, const std::string& section, const char* key,
                           std::int32_t first, std::int32_t& target) {
  const Text value = ini.ReadString(section, key);
  if (value.empty()) return {};
  const std::optional<std::int32_t> seconds = Seconds(value, first);
  if (!seconds) {
    return "Abschnitt [" + section + "]: " + key + " = '" + value + "' ist keine ganze Zahl von " +
           std::to_string(first) + " bis " + std::to_string(kLongestTimeout) + " (Sekunden)";
  }
  target = *seconds;
  return {};
}

std::string UnicodeProblem(const IniFile& ini, const std::string& section, bool& target) {
  const Text value = ini.ReadString(section, "UNICODE");
  if (value.empty() || value == "0" || value == "1") {
    target = value == "1";
    return {};
  }
  return "Abschnitt [" + section + "]: UNICODE = '" + value + "' ist weder 0 noch 1";
}

namespace {

// The code page in which the section's names are folded: the one the file is
// read in, and where the system does not say, the section's CODEPAGE (plain
// digits, as the batch file's writer reads it); 0 for none.
unsigned NameCodePage(const IniFile& ini, const Text& codePage) {
  if (ini.codePage() != 0) return ini.codePage();
  return CodePageNumber(codePage).value_or(0);
}

// FELDnn, FTYPnn or FLENnn from 01 on, up to the first empty value, in upper case.
void ReadFieldList(const IniFile& ini, const std::string& section, const char* prefix,
                   unsigned codePage, StringList& list) {
  for (int index = 1; index <= kLastField; ++index) {
    Text value = UpperName(ini.ReadString(section, KeyName(prefix, 2, index)), codePage);
    if (value.empty()) break;
    list.push_back(std::move(value));
  }
}

}  // namespace

std::string QueryFilePath(const std::string& executablePath, const std::string& dbSys) {
  size_t last = executablePath.find_last_of(".\\:/");
  std::string base = executablePath;
  if (last != std::string::npos && executablePath[last] == '.') base.resize(last);
  return base + "." + dbSys + ".INI";
}

int GetIniValues(RunState& state, const std::string& prmSec) {
  return GetIniValuesFrom(state, prmSec, QueryFilePath(ExecutablePath(), state.DbSys));
}

std::string LoginTimeoutProblem(const IniFile& ini, std::int32_t& seconds) {
  // The login's bound holds for every query of the file; a run always ends,
  // so it cannot be switched off.
  return TimeoutProblem(ini, kConnectionSection, "LOGINTIMEOUT", 1, seconds);
}

int ReadQuerySection(RunState& state, const IniFile& ini, const std::string& prmSec,
                     std::string& problem) {
  state.SqlStatement.clear();
  state.SqlLineEnds.clear();
  // " L1 L2 ... Ln ": every line behind one blank, and one blank at the end.
  for (int index = 1;; ++index) {
    const Text line = ini.ReadString(prmSec, KeyName("SQL", 3, index));
    if (index > 1) state.SqlLineEnds.push_back(state.SqlStatement.size());
    state.SqlStatement.append(" ").append(line);
    if (line.empty()) break;
    if (index == kLastStatementLine) {  // no key left to end the list: it ends here
      state.SqlLineEnds.push_back(state.SqlStatement.size());
      state.SqlStatement += ' ';
      break;
    }
  }
  if (state.SqlStatement == " ") return kStatusNoStatement;
  TraceStatement(state, "SQL-Statemant", state.SqlStatement);

  // The statement's bound is the section's own.
  problem = LoginTimeoutProblem(ini, state.LoginTimeout);
  if (problem.empty()) problem = TimeoutProblem(ini, prmSec, "TIMEOUT", 0, state.StatementTimeout);
  if (problem.empty()) problem = UnicodeProblem(ini, prmSec, state.Unicode);
  if (!problem.empty()) return kStatusBadDefinition;
  TraceValue(state, "LOGINTIMEOUT", std::to_string(state.LoginTimeout));
  TraceValue(state, "TIMEOUT     ", std::to_string(state.StatementTimeout));
  // Shown only where the section has the key: the trace of other sections stays.
  if (!ini.ReadString(prmSec, "UNICODE").empty()) {
    TraceValue(state, "UNICODE     ", state.Unicode ? "1" : "0");
  }

  state.CodePage = ini.ReadString(prmSec, "CODEPAGE");
  // Where no console says how cmd reads the file, CODEPAGE says it: the values
  // are then read as Unicode and converted into it, unless UNICODE=0 keeps the
  // driver's bytes.
  if (!state.CodePage.empty() && ConsoleCodePage() == 0 &&
      ini.ReadString(prmSec, "UNICODE").empty()) {
    state.Unicode = true;
    state.UnicodeByCodePage = true;
  }
  const unsigned codePage = NameCodePage(ini, state.CodePage);
  ReadFieldList(ini, prmSec, "FELD", codePage, state.FieldNames);
  ReadFieldList(ini, prmSec, "FTYP", codePage, state.FieldTypes);
  ReadFieldList(ini, prmSec, "FLEN", codePage, state.FieldLengths);
  return kStatusOk;
}

std::string DefinitionErrorReport(const std::string& problem) {
  return "Fehler in der Abfragedefinition\n" + problem + "\n\n";
}

namespace {

bool HasSection(std::string_view content, const std::string& section) {
  const std::string wanted = UpperSectionName(section);
  for (const IniLine& line : IniFile::Lines(content)) {
    if (line.header && UpperSectionName(line.section) == wanted) return true;
  }
  return false;
}

}  // namespace

int GetIniValuesFrom(RunState& state, const std::string& prmSec, const std::string& iniPath) {
  Trace(state, "Str GetIniValues\n");
  // A file or section that is not there ends the run silently, as jobs
  // expect; the trace names what was looked for.
  const QueryFileFound found = FindQueryFile(iniPath);
  std::string content;
  if (found.path.empty() || !ReadFileBytes(found.path, content)) {
    Trace(state, MissingQueryFileLine(iniPath, found));
    return kStatusNoStatement;
  }
  std::string problem;
  const int status = ReadQuerySection(state, IniFile::Parse(content), prmSec, problem);
  if (!problem.empty()) Print(DefinitionErrorReport(problem));
  if (status == kStatusNoStatement && !HasSection(content, prmSec)) {
    Trace(state, "  Abschnitt fehlt: [" + prmSec + "] in '" + found.path + "'\n");
  }
  if (status == kStatusOk) Trace(state, "End GetIniValues\n");
  return status;
}

}  // namespace seltobat
