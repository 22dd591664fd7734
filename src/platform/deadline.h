// The process's deadline: the last bound on a wait that neither the driver nor
// the database ends (a driver that ignores every timeout, a network that
// dies while the tool waits for an answer). On Windows a second thread waits
// for it, elsewhere a timer of the process's own; neither touches the run.
#pragma once

#include <string>

namespace seltobat {

// From now on, after seconds: report goes to standard output and the process
// ends with status, whatever the run is doing. Replaces an earlier deadline.
void SetDeadline(int seconds, std::string report, int status);
// No deadline from now on.
void DropDeadline();

}  // namespace seltobat
