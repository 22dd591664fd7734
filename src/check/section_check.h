// The check of one section of the query definition file against the database.
#pragma once

#include <string>
#include <vector>

#include "check/finding.h"
#include "db/data_module.h"
#include "db/describe.h"
#include "db/statement_watch.h"
#include "query/ini_file.h"
#include "sql/dialect.h"

namespace seltobat {

struct SectionReport {
  std::string name;
  std::vector<Finding> findings;
  std::string keyHandling;               // how a key value goes in, when there is a statement
  std::string result;                    // what is known of the result's columns
  std::vector<std::string> columnLines;  // the columns beside the field names, for /D
  // The database answered that it was busy: the wait ended with its answer,
  // whether or not the watch cancelled it meanwhile.
  bool busy = false;
  // No form of the statement was prepared: the wait for it was interrupted.
  bool unprepared = false;
};

// What the check needs of the connection: the data module with its connection
// open, and whether its driver may be asked to describe a result.
struct CheckTarget {
  Tdm1& dm1;
  bool describe = false;
  std::string noDescribeReason;
  // Where the driver cannot give text as Unicode: where to find one that can.
  std::string noUnicode;
  Dialect dialect;  // as the tool learns it from the connection
  // How long a section's preparing and describing may wait, where the section
  // has no TIMEOUT of its own; the watch ends a longer wait.
  int checkSeconds = 30;
  StatementWatch* watch = nullptr;
};

// How long a section's preparing and describing may wait: its TIMEOUT, else
// CHECKTIMEOUT; and the key that says so.
struct SectionBound {
  int seconds;
  const char* key;
};
SectionBound BoundOf(const IniFile& ini, const std::string& section, int checkSeconds);

// The report of a section whose preparing or describing the driver did not
// end within its bound, even when cancelled.
SectionReport TimedOutSection(const std::string& section, const SectionBound& bound);

// Checks section of the query definition file (ini, and its lines as
// written); known is false for a name that is not in the file.
SectionReport CheckSection(CheckTarget& target, const IniFile& ini,
                           const std::vector<IniLine>& lines, const std::string& section,
                           bool known);

}  // namespace seltobat
