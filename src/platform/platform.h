// The few things that differ between POSIX and Windows, each behind one function:
// platform_posix.cpp and platform_windows.cpp hold the two forms, platform.cpp
// what reads the same on both.
#pragma once

#include <string>

namespace seltobat {

// Full path of the running executable.
std::string ExecutablePath();
// True for an existing file; a directory of that name does not count.
bool FileExists(const std::string& path);
// The whole content of a file, byte for byte; false when it cannot be read
// (missing, a directory, no permission).
bool ReadFileBytes(const std::string& path, std::string& content);
// The trace's 100 ms pause, so that a watcher can follow a run.
void PauseTrace();
// Replaces target by source in one step; on failure returns the system's reason.
bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason);
// The system's text for the last error number.
std::string SystemErrorText(int error);

}  // namespace seltobat
