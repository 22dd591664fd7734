// The dialect of the open connection: what its driver says of itself and its
// engine, and the settings that change the engine's reading, asked from the
// server once per run.
#pragma once

#include "db/data_module.h"
#include "sql/dialect.h"

namespace seltobat {

// What the open connection's driver says of itself and its engine, without
// asking the server: the settings are not read yet.
Dialect ConnectedDialect(const Database& database);

// The settings, in one question to the server (none for SQLite).
void ReadSettings(const Database& database, Dialect& dialect);

// Asks the open connection: ConnectedDialect and ReadSettings.
Dialect LearnDialect(const Database& database);

}  // namespace seltobat
