#include "check/check_run.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/ini_layout.h"
#include "check/section_check.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/handled.h"
#include "common/run_state.h"
#include "common/text.h"
#include "db/data_module.h"
#include "db/describe.h"
#include "db/driver_info.h"
#include "db/set_db_usr.h"
#include "platform/platform.h"
#include "query/dialect.h"
#include "query/get_ini_values.h"
#include "query/ini_file.h"

namespace seltobat {
namespace {

void PrintCheckUsage() {
  Print(
      "Befehlsformat: \n"
      "SELTOBAT-CHECK.EXE INI-Dateiname [Sektionsname ...] [/D] \n"
      "\n"
      "INI-Dateiname = Dateiname der Entschluesselten KARMODINE-INI \n"
      "Sektionsname  = zu pruefende Sektion; ohne Angabe jede Sektion \n"
      "/D            = Spalten des Ergebnisses neben den FELD-Namen zeigen \n"
      "\n");
}

// The tool's query definition file: seltobat.<DB_SYSTEM>.INI beside this
// executable, whatever this one is called.
std::string ToolQueryFile(const std::string& dbSys) {
  const std::string self = ExecutablePath();
  const size_t slash = self.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
  return QueryFilePath(folder + "seltobat", dbSys);
}

}  // namespace

int CheckSequence(int argc, const char* const* argv) {
  Tdm1 dm1;
  RunState state;
  bool details = false;
  std::vector<std::string> wanted;
  bool credentials = false;  // the first argument that is not /D
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (UpperAscii(arg) == "/D") {
      details = true;
    } else if (!credentials) {
      state.prmIni = arg;
      credentials = true;
    } else {
      wanted.push_back(arg);
    }
  }
  if (!credentials) {
    Print("Falsche anzahl Parameter\n\n");
    PrintCheckUsage();
    return kStatusUsage;
  }
  if (int result = SetDbUsr(state, dm1); result != 0) return result;

  const std::string path = ToolQueryFile(state.DbSys);
  std::string content;
  if (!ReadFileBytes(path, content)) {
    Print("Abfragedefinition nicht gefunden: " + path + "\n");
    return kStatusNoStatement;
  }
  const std::vector<IniLine> lines = IniFile::Lines(content);
  const std::vector<std::string> sections = SectionNames(lines);
  Print("Abfragedefinition: " + path + "\n");

  // The login's bound as the tool reads it, wherever the connection's section
  // stands; a bad one ends every run of the tool, and so the check.
  const IniFile ini = IniFile::Parse(content);
  std::int32_t loginSeconds = RunState().LoginTimeout;
  if (const std::string problem = LoginTimeoutProblem(ini, loginSeconds); !problem.empty()) {
    Print(DefinitionErrorReport(problem));
    return kStatusBadDefinition;
  }
  dm1.KARMODINE.LoginTimeout = loginSeconds;
  dm1.KARMODINE.Open();
  CheckTarget target{dm1, false, {}, LearnDialect(dm1.KARMODINE)};
  target.describe =
      DescribesWithoutRunning(AskDriver(dm1.KARMODINE.handle()), target.noDescribeReason);

  std::vector<std::pair<std::string, bool>> checks;  // name, in the file
  if (wanted.empty()) {
    // The connection's settings are no query.
    for (const std::string& name : sections) {
      if (UpperAscii(name) != kConnectionSection) checks.emplace_back(name, true);
    }
  }
  for (const std::string& name : wanted) {
    std::string found;
    for (const std::string& section : sections) {
      if (UpperAscii(section) == UpperAscii(name)) found = section;
    }
    checks.emplace_back(found.empty() ? name : found, !found.empty());
  }

  CheckCounts counts;
  for (const auto& [name, known] : checks) {
    const SectionReport report = CheckSection(target, ini, lines, name, known);
    Print(SectionLines(report, details));
    Count(report, counts);
  }
  dm1.KARMODINE.Close();
  Print(CountsLine(counts));
  return counts.errors > 0 ? kStatusCheckErrors : kStatusOk;
}

int RunCheck(int argc, const char* const* argv) {
  const int status = Handled([&] { return CheckSequence(argc, argv); });
  std::fflush(stdout);
  return status;
}

}  // namespace seltobat
