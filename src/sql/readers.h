// The table of readers: every engine and every driver whose reading of the
// statement text the tool knows, as rows for the lexer.
#pragma once

#include <vector>

#include "sql/dialect.h"
#include "sql/sql_lexer.h"

namespace seltobat {

// The engine's reading under the dialect's settings; its engine must be known.
SqlReader EngineReader(const Dialect& dialect);

// The passes over the text that the dialect's driver makes before the engine
// reads it: its own, or, for a driver the tool does not know, every known
// driver's under the dialect's settings.
std::vector<SqlReader> DriverReaders(const Dialect& dialect);

// Every engine reading the tool knows, under every setting, and those of
// engines it cannot run (SQL Server, Oracle): where the engine is not known,
// the text must read alike under all of them.
const std::vector<SqlReader>& CautiousReaders();

}  // namespace seltobat
