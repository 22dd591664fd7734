// Reads the login from the credentials file into the connection's settings.
#pragma once

#include "common/run_state.h"
#include "db/data_module.h"

namespace seltobat {

// 0 when the settings are made, 99 when the credentials file does not exist,
// 5 when a credential is empty or the database system name is not a plain name.
int SetDbUsr(RunState& state, Tdm1& dm1);

// A database system name picks a file next to the executable, so it must not
// lead anywhere else.
bool IsPlainFileName(const std::string& name);

}  // namespace seltobat
