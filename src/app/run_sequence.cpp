#include "app/run_sequence.h"

#include <cstdio>
#include <functional>
#include <string>

#include "app/args.h"
#include "common/console.h"
#include "common/exit_status.h"
#include "common/handled.h"
#include "common/run_state.h"
#include "db/data_module.h"
#include "db/set_db_usr.h"
#include "db/timeouts.h"
#include "output/batch_encoding.h"
#include "output/output_form.h"
#include "output/unicode_values.h"
#include "output/write_cmd_file.h"
#include "platform/deadline.h"
#include "query/get_field_values.h"
#include "query/get_ini_values.h"
#include "query/read_first.h"

namespace seltobat {
namespace {

std::string StatementOverdue(const RunState& state) {
  return DatabaseReport({}, state.SqlStatement + "\n" +
                                odbc::RanTooLongLine(state.StatementTimeout) +
                                "; der Treiber hat das Warten nicht beendet\n");
}

}  // namespace

int RunSequence(int argc, const char* const* argv) {
  Tdm1 dm1;  // the module exists before the arguments are looked at
  PrepareDataModule(dm1);
  RunState state;
  int result = 0;

  if ((result = ReadArgs(state, argc, argv)) != 0) return result;
  if ((result = CheckArgs(state)) != 0) return result;
  if ((result = SetDbUsr(state, dm1)) != 0) return result;
  if ((result = GetIniValues(state, state.prmSec)) != 0) return result;
  // The shell forms are UTF-8: their values are always read as Unicode. A
  // value is read only as far as the form can write it.
  const OutputFormRow& form = OutputFormFor(state.prmCmd);
  const bool cmd = form.form == OutputForm::kCmd;
  dm1.Qry1.UnicodeText = state.Unicode || !cmd;
  dm1.Qry1.AsciiWithoutUnicode = state.UnicodeByCodePage && cmd;
  dm1.Qry1.ColumnLimit = form.maxValueBytes;
  dm1.KARMODINE.LoginTimeout = state.LoginTimeout;
  dm1.KARMODINE.StatementTimeout = state.StatementTimeout;
  SetDeadline(state.LoginTimeout + odbc::kDeadlineGrace,
              odbc::ConnectOverdueReport(state.LoginTimeout), kStatusConnectFailed);
  dm1.KARMODINE.Open();
  if (state.StatementTimeout > 0) {
    SetDeadline(state.StatementTimeout + odbc::kDeadlineGrace, StatementOverdue(state),
                kStatusQueryFailed);
  } else {
    DropDeadline();  // no bound wanted
  }
  if ((result = QuerySteps(state, dm1)) != 0) return result;
  dm1.KARMODINE.Close();
  DropDeadline();  // the batch file is written whole or not at all
  if (dm1.Qry1.UnicodeText) PrepareUnicodeValues(state, cmd);
  WriteCmdFile(state);
  return kStatusOk;
}

void PrepareDataModule(Tdm1& dm1) {
  // A value longer than a batch line cannot be written: it is read only so
  // far, so that a huge column costs neither memory nor time. (The run sets
  // the limit of its file's form once it knows the file.)
  dm1.Qry1.ColumnLimit = kMaxBatchLine;
}

int QuerySteps(RunState& state, Tdm1& dm1) {
  state.SqlCopy = state.SqlStatement;
  int result = 0;
  if ((result = ReadFirst(state, dm1, state.P01Parm)) != 0) return result;
  GetFieldValues(state, dm1);
  return kStatusOk;
}

int Reported(const std::function<int()>& steps) {
  const int status = Handled(steps);
  DropDeadline();
  std::fflush(stdout);
  return status;
}

int Run(int argc, const char* const* argv) {
  return Reported([&] { return RunSequence(argc, argv); });
}

}  // namespace seltobat
