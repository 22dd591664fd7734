// The platform functions for Windows (MinGW-w64 and the system ODBC).
#include "platform/platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace seltobat {
namespace {

// The system's text for a Windows error code, on one line, without the period.
std::string WindowsErrorText(DWORD error) {
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason = text ? text : "Fehler " + std::to_string(error);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace

unsigned ConsoleCodePage() {
  // cmd decodes batch lines in the console's output code page (chcp sets it).
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : GetOEMCP();
}

unsigned AnsiCodePage() { return GetACP(); }

bool IsAsciiSingleByteCodePage(unsigned codePage) {
  CPINFO info{};
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1) return false;
  char ascii[127];
  wchar_t wide[127];
  for (int c = 1; c <= 127; ++c) ascii[c - 1] = static_cast<char>(c);
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, ascii, 127, wide, 127) != 127) {
    return false;
  }
  for (int c = 1; c <= 127; ++c) {
    if (wide[c - 1] != static_cast<wchar_t>(c)) return false;
  }
  return true;
}

std::string ExecutablePath() {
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
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void PauseTrace(int milliseconds) {
  std::fflush(stdout);
  if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

bool ResolveLinks(const std::string& path, std::string& target, std::string& /*reason*/) {
  target = path;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return true;
  }
  // A symbolic link: the system names the file it finally leads to. A link
  // whose target does not exist cannot be opened and is replaced itself.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  std::string final(MAX_PATH, '\0');
  DWORD n = GetFinalPathNameByHandleA(file, final.data(), static_cast<DWORD>(final.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleA(file, final.data(), static_cast<DWORD>(final.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(file);
  if (n == 0 || n >= final.size()) return true;
  final.resize(n);
  if (final.starts_with("\\\\?\\UNC\\")) {
    final = "\\\\" + final.substr(8);
  } else if (final.starts_with("\\\\?\\")) {
    final = final.substr(4);
  }
  target = final;
  return true;
}

TargetKind OpenStreamTarget(const std::string& target, std::FILE*& stream, std::string& reason) {
  stream = nullptr;
  // Opened without any access only to learn what it is; NUL, CON, COM1 and
  // the like open as devices wherever the name stands.
  HANDLE probe =
      CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return TargetKind::kFile;  // the replace says why
  const DWORD type = GetFileType(probe);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool folder = type == FILE_TYPE_DISK && GetFileInformationByHandle(probe, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(probe);
  if (folder) {
    // What MoveFileEx would answer, said before anything is written.
    reason = WindowsErrorText(ERROR_ACCESS_DENIED);
    return TargetKind::kRefused;
  }
  if (type == FILE_TYPE_DISK) return TargetKind::kFile;
  if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
    reason = "der Pfad ist weder eine Datei noch ein zeichenorientiertes Geraet oder eine Pipe";
    return TargetKind::kRefused;
  }
  HANDLE device = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    reason = WindowsErrorText(GetLastError());
    return TargetKind::kRefused;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(device), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    reason = SystemErrorText(errno);
    CloseHandle(device);
    return TargetKind::kRefused;
  }
  stream = _fdopen(fd, "wb");
  if (!stream) {
    reason = SystemErrorText(errno);
    _close(fd);
    return TargetKind::kRefused;
  }
  return TargetKind::kStream;
}

bool MayReplace(const std::string& target, std::string& reason) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    // What MoveFileEx would answer, said before anything is written.
    reason = WindowsErrorText(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath,
                                 std::string& reason) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = target + "." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount() + attempt) + ".tmp";
    const int fd = _open(temporaryPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                         _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      std::FILE* file = _fdopen(fd, "wb");
      if (file) return file;
      reason = SystemErrorText(errno);
      _close(fd);
      std::remove(temporaryPath.c_str());
      temporaryPath.clear();
      return nullptr;
    }
    if (errno != EEXIST) break;
  }
  reason = SystemErrorText(errno);
  temporaryPath.clear();
  return nullptr;
}

bool FlushToDisk(std::FILE* file, std::string& reason) {
  if (std::fflush(file) != 0 || std::ferror(file)) {
    reason = SystemErrorText(errno);
    return false;
  }
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (!FlushFileBuffers(handle)) {
    reason = WindowsErrorText(GetLastError());
    return false;
  }
  return true;
}

bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason) {
  // A virus scanner or another process may hold either file for a moment:
  // tried again with growing waits, about a second in all (1 + 2 + ... + 512 ms).
  for (DWORD wait = 1;; wait *= 2) {
    if (MoveFileExA(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || wait > 512) {
      reason = WindowsErrorText(error);
      return false;
    }
    Sleep(wait);
  }
}

// MOVEFILE_WRITE_THROUGH has the rename on the disk when MoveFileEx returns.
void FlushFolderOf(const std::string& /*path*/) {}

std::string SystemErrorText(int error) { return std::strerror(error); }

void EndProcessNow(int status) {
  std::fflush(stdout);
  // Not ExitProcess (which exit and _exit call): it detaches every DLL.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  _exit(status);  // not reached
}

}  // namespace seltobat
