/*
 * Copies the first record's columns into the run state by position and checks each field's type
 * and length entries on the way. GetFieldValues takes the fields in order and stops at the first
 * problem by throwing; Value sorts the driver's failures into those of the definition and those of
 * the statement.
 */
#include "query/get_field_values.h"

#include <cstdint>
#include <string>

#include "common/field_label.h"
#include "common/text.h"
#include "db/driver_info.h"
#include "query/statement_report.h"
#include "sql/key_name.h"

namespace seltobat {
namespace {

// Column i of the current record. The driver's failure to give it is a
// failure of the statement's result, reported with the statement.
std::string Value(Query& query, size_t i, const RunState& state) {
  // A column missing from the result, or one that cannot be given as Unicode, becomes a
  // FieldValueError; any other database failure carries the statement's report.
  try {
    return query.Fields(static_cast<int>(i)).AsString();
  } catch (const ListIndexError& error) {
    throw FieldValueError(error.what());
  } catch (const DatabaseError& error) {
    if (std::string problem = NoUnicodeProblem(query, i, state, error); !problem.empty()) {
      throw FieldValueError(problem);
    }
    const std::string operation =
        "AsString, Feld " + std::to_string(i + 1) + " (" + state.FieldNames[i] + ")";
    throw RunError(kStatusQueryFailed, error.what(), StatementReport(query, operation, error));
  }
}

}  // namespace

std::string NoUnicodeProblem(const Query& query, size_t i, const RunState& state,
                             const DatabaseError& error) {
  // 07006: the driver cannot give the column in the C type asked for.
  if (!query.UnicodeText || error.sqlstate() != "07006") return {};
  // The index may lie past the known names; the label is then made with an empty name.
  const std::string name = i < state.FieldNames.size() ? state.FieldNames[i] : std::string();
  return FieldLabel(i, name) + ": " + error.what() + "\n" +
         UnicodeDriverHint(query.Connection().handle());
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  // The bounds are checked in 64 bits, so the cast below cannot cut anything off: 2147483648 gives
  // nothing instead of wrapping.
  const std::optional<std::int64_t> value = RangedNumber(text, INT32_MIN, INT32_MAX, Signed::kYes);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::string FieldEntryProblem(const RunState& state, size_t k) {
  const std::string field = FieldLabel(k, state.FieldNames[k]) + ": ";
  // Fields count from 0, entries from 1: field 0 belongs to entry 1. k must be below the number of
  // field names.
  const int index = static_cast<int>(k + 1);
  if (k >= state.FieldTypes.size()) {
    return field + KeyName("FTYP", 2, index) + " fehlt in der Abfragedefinition";
  }
  if (k >= state.FieldLengths.size()) {
    return field + KeyName("FLEN", 2, index) + " fehlt in der Abfragedefinition";
  }
  if (!WholeNumber(state.FieldLengths[k])) {
    return field + KeyName("FLEN", 2, index) + " = '" + state.FieldLengths[k] +
           "' ist keine ganze Zahl";
  }
  return {};
}

void GetFieldValues(RunState& state, Tdm1& dm1) {
  for (size_t i = 0; i < state.FieldNames.size(); ++i) {
    // The value is read before the entries are checked, so for the same field a driver failure is
    // reported ahead of a missing entry.
    state.FieldValues.push_back(Value(dm1.Qry1, i, state));
    if (std::string problem = FieldEntryProblem(state, i); !problem.empty()) {
      throw FieldValueError(problem);
    }
  }
}

}  // namespace seltobat
