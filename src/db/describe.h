// What a database tells about a prepared statement without running it: how
// many parameter markers it reads and the columns of its result, as the
// check reports them. Which drivers can be trusted not to run it:
// DescribesWithoutRunning (db/driver_info.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/data_module.h"

namespace seltobat {

struct ResultColumn {
  std::string name;
  std::string type;  // the SQL type, as "VARCHAR(200)"
};

struct StatementDescription {
  std::optional<int> markers;  // as the driver counted them; empty when it cannot say
  std::vector<ResultColumn> columns;
  std::string describeError;  // a fault the driver found only when describing
};

// The query's prepared statement, the one that would run.
StatementDescription DescribePrepared(Query& query);

}  // namespace seltobat
