#include "query/get_field_values.h"

#include <cstdint>
#include <string>

#include "common/text.h"
#include "query/get_ini_values.h"
#include "query/statement_report.h"

namespace seltobat {
namespace {

// The list entry of field i, or FieldValueError naming the missing key.
const Text& Entry(const StringList& list, size_t i, const char* prefix, const RunState& state) {
  if (i >= list.size()) {
    throw FieldValueError("Feld " + std::to_string(i + 1) + " (" + state.FieldNames[i] +
                          "): " + KeyName(prefix, 2, static_cast<int>(i + 1)) +
                          " fehlt in der Abfragedefinition");
  }
  return list[i];
}

// Column i of the current record. The driver's failure to give it is a
// failure of the statement's result, reported with the statement.
std::string Value(Query& query, size_t i, const RunState& state) {
  try {
    return query.Fields(static_cast<int>(i)).AsString();
  } catch (const ListIndexError& error) {
    throw FieldValueError(error.what());
  } catch (const DatabaseError& error) {
    const std::string operation =
        "AsString, Feld " + std::to_string(i + 1) + " (" + state.FieldNames[i] + ")";
    throw RunError(kStatusQueryFailed, error.what(), StatementReport(query, operation, error));
  }
}

}  // namespace

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const Digits digits = LeadingDigits(text, std::uint64_t{INT32_MAX} + 2);
  if (text.empty() || digits.count != text.size() || digits.value > std::uint64_t{INT32_MAX} + 1) {
    return {};
  }
  auto value = static_cast<std::int64_t>(digits.value);
  if (negative) value = -value;
  if (value > INT32_MAX) return {};
  return static_cast<std::int32_t>(value);
}

void GetFieldValues(RunState& state, Tdm1& dm1) {
  for (size_t i = 0; i < state.FieldNames.size(); ++i) {
    state.FieldValues.push_back(Value(dm1.Qry1, i, state));
    Entry(state.FieldTypes, i, "FTYP", state);
    const Text& length = Entry(state.FieldLengths, i, "FLEN", state);
    if (!WholeNumber(length)) {
      throw FieldValueError("Feld " + std::to_string(i + 1) + " (" + state.FieldNames[i] +
                            "): " + KeyName("FLEN", 2, static_cast<int>(i + 1)) + " = '" + length +
                            "' ist keine ganze Zahl");
    }
  }
}

}  // namespace seltobat
