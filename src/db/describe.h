// What a database tells about a statement without running it: whether it can
// be prepared, how many parameter markers it reads, and the columns of its
// result. Only SQLPrepare, SQLNumParams, SQLNumResultCols and SQLDescribeCol
// are called; the statement is never executed. Which drivers can be trusted
// with that: DescribesWithoutRunning (db/driver_info.h).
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
  std::string prepareError;    // the driver's message when SQLPrepare failed
  std::optional<int> markers;  // as the driver counted them; empty when it cannot say
  bool described = false;      // the result's columns were asked for
  std::vector<ResultColumn> columns;
  std::string describeError;  // a fault the driver found only when describing
};

// Prepares sql on the open connection; asks for its columns only when
// describe is true. Never executes it.
StatementDescription DescribeStatement(Database& database, const std::string& sql, bool describe);

}  // namespace seltobat
