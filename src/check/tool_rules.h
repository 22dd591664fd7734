// The tool's own rules, as the check applies them: how the key value goes into
// the statement, which names a batch line can hold, what a length entry
// must be. Every call into the steps' rules stands here, so that
// a change of those rules reaches the check in one place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_state.h"
#include "query/dialect.h"

namespace seltobat {

// The statement as the tool would send it for one key value.
struct KeyedVariant {
  std::string sql;
  std::vector<std::string> params;  // bound text values
  std::string refusal;              // the tool's reason when it refuses the key value
};
KeyedVariant PutKeyIn(std::string_view statement, const std::vector<size_t>& lineEnds,
                      std::string_view key, const Dialect& dialect);

// The tool's message when the field name k (from 0) of names cannot stand in a
// set line of the batch file; empty when it can.
std::string NameProblem(const StringList& names, size_t k);

// The tool's message when field k (from 0) lacks its FTYPnn or FLENnn entry,
// or its length is not a whole number; empty when both are fine.
std::string FieldEntryProblem(const RunState& state, size_t k);

}  // namespace seltobat
