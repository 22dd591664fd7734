// Where to look when the driver manager cannot find the data source or its
// driver: the message alone names neither the files nor the tool to check.
#pragma once

#include <string>
#include <string_view>

namespace seltobat::odbc {

// The line that a failed connect's report gets after the driver's message
// for this SQLSTATE; empty when there is nothing to add.
std::string ConnectHintLine(std::string_view sqlstate);

}  // namespace seltobat::odbc
