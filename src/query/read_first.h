// Runs the statement with the key value and finds its first record.
#pragma once

#include <string>

#include "common/run_state.h"
#include "db/data_module.h"

namespace seltobat {

// 0 when the query stands on a first record whose first column is not empty
// once written, 23 otherwise. Database errors of Prepare, Open and FindFirst
// (reading the first column included) are reported here.
int ReadFirst(RunState& state, Tdm1& dm1, const std::string& P01Parm);

}  // namespace seltobat
