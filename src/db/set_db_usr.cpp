/*
 * Reads login, password, database name and database system from the ini file at state.prmIni and
 * puts the first three into the settings of dm1.KARMODINE. The fourth stays in state.DbSys. All
 * checks come before the first write to dm1, so a refused credential leaves its settings as they
 * were, while state.DbSys is already replaced.
 */
#include "db/set_db_usr.h"

#include "common/console.h"
#include "common/exit_status.h"
#include "db/credentials.h"
#include "platform/platform.h"

namespace seltobat {
namespace {

constexpr char kCredentialError[] =
    "Fehler beim Ermitteln des DB-Usr/DB-Pwd/Db-Name\n"
    "Quelle: '..\\..\\FILES\\KARMODINE.INI'\n";

std::string Lookup(const RunState& state, const char* key) {
  return ReadCredential("", key, 0, state.prmIni).value;
}

// Replaces, in place, every entry that begins with prefix.
void SetParam(std::vector<std::string>& params, std::string_view prefix, const std::string& value) {
  for (std::string& entry : params) {
    // "USER NAME=old" with the value "anna" becomes "USER NAME=anna"; where no entry has the
    // prefix, nothing is added.
    if (std::string_view(entry).starts_with(prefix)) {
      entry = std::string(prefix) + value;
    }
  }
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  return name != "." && name != ".." &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

int SetDbUsr(RunState& state, Tdm1& dm1) {
  Trace(state, "Str SetDbUsr\n");
  if (!FileExists(state.prmIni)) {
    PrintFailure("KARMODINE Ini-Datei nicht gefunden\n\n");
    return kStatusUsage;
  }
  std::string DbUsr = Lookup(state, "LOGIN");
  std::string DbPwd = Lookup(state, "PASS");
  std::string DbName = Lookup(state, "DATABASE");
  state.DbSys = Lookup(state, "DB_SYSTEM");

  TraceValue(state, "DbUsr ", DbUsr);
  TraceValue(state, "DbPwd ", "********");
  TraceValue(state, "DbName", DbName);
  TraceValue(state, "DbSys ", state.DbSys);

  if (DbUsr.empty() || DbPwd.empty() || state.DbSys.empty() || DbName.empty()) {
    PrintFailure(std::string(kCredentialError) + "\n");
    return kStatusBadCredential;
  }
  if (!IsPlainFileName(state.DbSys)) {
    // c_str() ends the shown name at its first zero byte, one of the characters that lead here.
    PrintFailure(std::string(kCredentialError) + "DB_SYSTEM '" + state.DbSys.c_str() +
                 "' ist kein gueltiger Name eines Datenbanksystems\n\n");
    return kStatusBadCredential;
  }

  dm1.KARMODINE.SetAliasName(DbName);
  SetParam(dm1.KARMODINE.Params, "USER NAME=", DbUsr);
  SetParam(dm1.KARMODINE.Params, "PASSWORD=", DbPwd);
  SetParam(dm1.KARMODINE.Params, "ODBC DSN=", DbName);
  Trace(state, "End SetDbUsr\n");
  return kStatusOk;
}

}  // namespace seltobat
