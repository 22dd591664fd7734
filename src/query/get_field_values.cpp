#include "query/get_field_values.h"

#include <cstdint>
#include <string>

#include "query/get_ini_values.h"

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

}  // namespace

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return {};
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return {};
    value = value * 10 + (c - '0');
    if (value > std::int64_t{INT32_MAX} + 1) return {};
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return {};
  return static_cast<std::int32_t>(value);
}

void GetFieldValues(RunState& state, Tdm1& dm1) {
  for (size_t i = 0; i < state.FieldNames.size(); ++i) {
    try {
      state.FieldValues.push_back(dm1.Qry1.Fields(static_cast<int>(i)).AsString());
    } catch (const ListIndexError& error) {
      throw FieldValueError(error.what());
    }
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
