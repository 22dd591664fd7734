#include "query/read_first.h"

#include "common/console.h"
#include "common/exit_status.h"
#include "common/text.h"
#include "platform/platform.h"
#include "query/get_field_values.h"
#include "query/learn_dialect.h"
#include "query/statement_report.h"
#include "sql/dialect.h"
#include "sql/statement_to_send.h"

namespace seltobat {
namespace {

// A trace line group and its pause; nothing at all while the trace is off.
void Step(const RunState& state, std::string_view line) {
  if (state.DebugMode != 1) return;
  Print(line);
  PauseTrace(state.PauseMs);
}

void PrintError(const Query& query, std::string_view operation, const DatabaseError& error) {
  Print(StatementReport(query, operation, error));
}

// A failed Prepare or Open ends the step; the pause comes with or without trace.
int Failed(const RunState& state, const Query& query, std::string_view operation,
           const DatabaseError& error) {
  PrintError(query, operation, error);
  Trace(state, "  Exception bei Datenbank " + std::string(operation) + "\n");
  PauseTrace(state.PauseMs);
  return kStatusQueryFailed;
}

}  // namespace

int ReadFirst(RunState& state, Tdm1& dm1, const std::string& P01Parm) {
  Query& Qry1 = dm1.Qry1;
  Step(state, "Str ReadFirst\n");

  // The key value goes in as the connected database reads the statement. The
  // server is asked for its settings only where they change what is sent.
  Dialect dialect = ConnectedDialect(dm1.KARMODINE);
  if (SettingsMatter(state.SqlCopy, state.SqlLineEnds, P01Parm, dialect)) {
    ReadSettings(dm1.KARMODINE, dialect);
  }
  const KeyedStatement TempSql =
      StatementToSend(state.SqlCopy, state.SqlLineEnds, P01Parm, dialect);
  TraceStatement(state, "Temp-SQL-Statemant", TempSql.sql);
  for (const std::string& value : TempSql.params) TraceValue(state, "Parameter", value);
  Step(state, "");  // one pause after the statement block

  Step(state, "  Datenbank Close\n");
  Qry1.Close();
  Step(state, "  Datenbank SQL-Clear\n");
  Qry1.SqlClear();
  Step(state, "  Datenbank AddSql\n");
  Qry1.SqlAdd(TempSql.sql);
  Qry1.Params = TempSql.params;

  // Some drivers find a statement's faults when preparing it, others when
  // opening it; both are reported alike.
  Step(state, "  Datenbank Prepare\n");
  if (!TempSql.refusal.empty()) {
    return Failed(state, Qry1, "Prepare", DatabaseError(TempSql.refusal, "42000"));
  }
  try {
    if (!Qry1.Prepared()) Qry1.Prepare();
  } catch (const DatabaseError& error) {
    return Failed(state, Qry1, "Prepare", error);
  }
  Step(state, "  Datenbank Open\n");
  try {
    Qry1.Open();
  } catch (const DatabaseError& error) {
    return Failed(state, Qry1, "Open", error);
  }
  if (const int passed = Qry1.ResultsPassedOver(); passed > 0) {
    Trace(state, "  " + std::to_string(passed) +
                     (passed == 1 ? " Ergebnis ohne Spalten uebergangen\n"
                                  : " Ergebnisse ohne Spalten uebergangen\n"));
  }

  // The first column is part of finding the first record: a failure to read
  // it is reported alike. It counts as empty when its line would be.
  Step(state, "  Datenbank FindFirst\n");
  bool found = false;
  try {
    found = Qry1.FindFirst() && !WrittenPart(Qry1.Fields(0).AsString()).empty();
  } catch (const DatabaseError& error) {
    if (std::string problem = NoUnicodeProblem(Qry1, 0, state, error); !problem.empty()) {
      throw FieldValueError(problem);
    }
    PrintError(Qry1, "FindFirst", error);
    found = false;
  }

  Step(state, "End ReadFirst\n");
  return found ? kStatusOk : kStatusQueryFailed;
}

}  // namespace seltobat
