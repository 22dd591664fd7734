// Takes the first record's columns, by position, as the values of the fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_error.h"
#include "common/run_state.h"
#include "db/data_module.h"

namespace seltobat {

// The first record does not fit the query definition: a column, a type
// entry or a length entry is missing, or a length is not a whole number.
class FieldValueError : public RunError {
 public:
  explicit FieldValueError(const std::string& message)
      : RunError(kStatusBadDefinition, message,
                 "Fehler beim Uebernehmen der Feldwerte\n" + message + "\n\n") {}
};

// The message for a column that the driver could not give as Unicode
// (Query::UnicodeText), naming the field and where to find a driver that
// can; empty for any other failure.
std::string NoUnicodeProblem(const Query& query, size_t i, const RunState& state,
                             const DatabaseError& error);

// Column i of the current record for field name i. Every field needs a type
// entry and a length entry that is a whole number; otherwise the run ends with
// FieldValueError. A value the driver fails to give ends the run with 23 and
// the statement's report.
void GetFieldValues(RunState& state, Tdm1& dm1);

// The message with which GetFieldValues refuses field k (from 0) once a
// record was read: its FTYPnn or FLENnn entry missing, or its length not a
// whole number. Empty when both entries are fine.
std::string FieldEntryProblem(const RunState& state, size_t k);

// An optional sign and decimal digits, within the 32-bit range; nothing else.
std::optional<std::int32_t> WholeNumber(std::string_view text);

}  // namespace seltobat
