#include "query/get_ini_values.h"

#include <cstdio>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/text.h"
#include "platform/platform.h"
#include "query/ini_file.h"

namespace seltobat {
namespace {

constexpr int kLastStatementLine = 999;
constexpr int kLastField = 99;

// FELDnn, FTYPnn or FLENnn from 01 on, up to the first empty value.
void ReadFieldList(const IniFile& ini, const std::string& section, const char* prefix,
                   StringList& list) {
  for (int index = 1; index <= kLastField; ++index) {
    Text value = UpperAscii(ini.ReadString(section, KeyName(prefix, 2, index)));
    if (value.empty()) break;
    list.push_back(std::move(value));
  }
}

}  // namespace

std::string KeyName(const char* prefix, int width, int index) {
  char key[16];
  std::snprintf(key, sizeof key, "%s%0*d", prefix, width, index);
  return key;
}

std::string QueryFilePath(const std::string& executablePath, const std::string& dbSys) {
  size_t last = executablePath.find_last_of(".\\:/");
  std::string base = executablePath;
  if (last != std::string::npos && executablePath[last] == '.') base.resize(last);
  return base + "." + dbSys + ".INI";
}

int GetIniValues(RunState& state, const std::string& prmSec) {
  return GetIniValuesFrom(state, prmSec, QueryFilePath(ExecutablePath(), state.DbSys));
}

int GetIniValuesFrom(RunState& state, const std::string& prmSec, const std::string& iniPath) {
  state.SqlStatement.clear();
  Trace(state, "Str GetIniValues\n");
  const IniFile ini = IniFile::Load(iniPath);

  // " L1 L2 ... Ln ": every line behind one blank, and one blank at the end.
  for (int index = 1;; ++index) {
    const Text line = ini.ReadString(prmSec, KeyName("SQL", 3, index));
    state.SqlStatement.append(" ").append(line);
    if (line.empty()) break;
    if (index == kLastStatementLine) {  // no key left to end the list: it ends here
      state.SqlStatement += ' ';
      break;
    }
  }
  if (state.SqlStatement == " ") return kStatusNoStatement;
  TraceStatement(state, "SQL-Statemant", state.SqlStatement);

  ReadFieldList(ini, prmSec, "FELD", state.FieldNames);
  ReadFieldList(ini, prmSec, "FTYP", state.FieldTypes);
  ReadFieldList(ini, prmSec, "FLEN", state.FieldLengths);
  state.CodePage = ini.ReadString(prmSec, "CODEPAGE");
  Trace(state, "End GetIniValues\n");
  return kStatusOk;
}

}  // namespace seltobat
