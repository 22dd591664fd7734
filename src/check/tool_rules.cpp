#include "check/tool_rules.h"

#include "output/write_cmd_file.h"
#include "query/get_field_values.h"
#include "query/get_ini_values.h"
#include "query/statement_to_send.h"

namespace seltobat {

KeyedVariant PutKeyIn(std::string_view statement, const std::vector<size_t>& lineEnds,
                      std::string_view key, const Dialect& dialect) {
  KeyedStatement keyed = StatementToSend(statement, lineEnds, key, dialect);
  return {std::move(keyed.sql), std::move(keyed.params), std::move(keyed.refusal)};
}

std::string NameProblem(const StringList& names, size_t k) {
  // The batch file writer's own test, on a file of this one name with an
  // empty value; its message names field 1.
  try {
    BatchFileContent({names[k]}, {""}, BatchCodePage::Any());
  } catch (const BatchLineError& error) {
    std::string message = error.what();
    const std::string first = "Feld 1";
    if (message.starts_with(first))
      message.replace(0, first.size(), "Feld " + std::to_string(k + 1));
    return message;
  }
  return {};
}

std::string FieldEntryProblem(const RunState& state, size_t k) {
  // The texts of GetFieldValues, which finds these only once a record was read.
  const std::string field = "Feld " + std::to_string(k + 1) + " (" + state.FieldNames[k] + "): ";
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

}  // namespace seltobat
