// Takes the first record's columns, by position, as the values of the fields.
#pragma once

#include <cstdint>
#include <optional>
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

// Column i of the current record for field name i. Every field needs a type
// entry and a length entry that is a whole number; otherwise the run ends with
// FieldValueError. A value the driver fails to give ends the run with 23 and
// the statement's report.
void GetFieldValues(RunState& state, Tdm1& dm1);

// An optional sign and decimal digits, within the 32-bit range; nothing else.
std::optional<std::int32_t> WholeNumber(std::string_view text);

}  // namespace seltobat
