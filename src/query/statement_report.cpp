#include "query/statement_report.h"

#include "common/console.h"

namespace seltobat {

std::string StatementReport(const Query& query, std::string_view operation,
                            const DatabaseError& error) {
  std::string block = "Exception bei Datenbank ";
  block.append(operation).append("\n").append(query.SqlText());
  for (const std::string& value : query.Params) block.append(ValueLine("Parameter", value));
  block.append(error.what()).append("\n\n");
  return block;
}

}  // namespace seltobat
