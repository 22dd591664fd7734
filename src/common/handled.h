// The one place that turns an error escaping a program's steps into its
// console report and exit status.
#pragma once

#include <functional>

namespace seltobat {

// Runs the steps; an error that escapes them is printed (its report, or
// "Unerwarteter Fehler") and gives its status, never 0. Flushes nothing.
int Handled(const std::function<int()>& steps);

}  // namespace seltobat
