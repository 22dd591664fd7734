// The platform functions for POSIX systems (Linux with unixODBC).
#include "platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace seltobat {

std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void PauseTrace() {
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason) {
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  reason = SystemErrorText(errno);
  return false;
}

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace seltobat
