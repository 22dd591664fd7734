/*
 * Puts a few file and process services behind functions that act alike on Windows and POSIX
 * systems, the variant being picked at compile time. Failure comes back as an empty string or
 * false, and a failed move also fills in a reason for the caller's message. The functions share no
 * state, so they can be called in any order.
 */
#include "driver/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace seltobat {

std::string ExecutablePath() {
#ifdef _WIN32
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
#else
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    // readlink cuts a long path without an error, so a full buffer counts as cut: 255 of 256 bytes
    // is taken as whole, 256 leads to another try with 512.
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
#endif
}

// A folder counts as missing.
bool FileExists(const std::string& path) {
#ifdef _WIN32
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
#endif
}

bool ReadFileBytes(const std::string& path, std::string& content) {
  content.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  // fread returns 0 at the end and on an error alike; only the stream's error flag tells them
  // apart, and it must be read before fclose.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  if (!ok) content.clear();
  return ok;
}

void PauseTrace() {
  std::fflush(stdout);
#ifdef _WIN32
  Sleep(100);
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
#endif
}

bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason) {
#ifdef _WIN32
  if (MoveFileExA(source.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // Read first, since later system calls may overwrite it.
  DWORD error = GetLastError();
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  reason = text ? text : "Fehler " + std::to_string(error);
  if (text) LocalFree(text);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return false;
#else
  // rename replaces an existing target in one step, but fails across file systems.
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  reason = SystemErrorText(errno);
  return false;
#endif
}

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace seltobat
