/*
 * Gathers a failed statement's SQL, parameters and error text into one string for DatabaseReport
 * to finish.
 */
#include "query/statement_report.h"

#include "common/console.h"

namespace seltobat {

std::string StatementReport(const Query& query, std::string_view operation,
                            const DatabaseError& error) {
  // No line break is added here, so the next text directly follows SqlText's last character.
  std::string lines = query.SqlText();
  for (const std::string& value : query.Params) lines.append(ValueLine("Parameter", value));
  lines.append(error.what()).append("\n");
  return DatabaseReport(operation, lines);
}

}  // namespace seltobat
