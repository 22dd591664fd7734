// The platform functions for POSIX systems (Linux with unixODBC).
#include "platform/platform.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace seltobat {
namespace {

// The folder part of a path, with its last "/"; empty for a bare name.
std::string FolderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The kernel's protected_symlinks rule: in a sticky folder that anyone may
// write, a link is followed only when its owner is the follower or the
// folder's owner. The tool follows links itself, so it asks the rule itself.
bool MayFollow(const std::string& link, const struct stat& linkInfo) {
  const std::string folder = FolderPart(link);
  struct stat folderInfo {};
  if (stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) return true;
  const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
  return !shared || linkInfo.st_uid == geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// Gives the new file the earlier file's owner and group as far as the process
// may: only root may give a file away; others may still set a group they
// belong to, and otherwise the file keeps the process's owner and group. Any
// other failure is not foreseen: false, with errno.
bool KeepOwner(int fd, const struct stat& earlier) {
  if (fchown(fd, earlier.st_uid, earlier.st_gid) == 0) return true;
  if (errno != EPERM) return false;
  return fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) == 0 || errno == EPERM;
}

}  // namespace

unsigned ConsoleCodePage() { return 0; }

unsigned AnsiCodePage() { return 0; }

bool IsAsciiSingleByteCodePage(unsigned /*codePage*/) { return false; }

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

void PauseTrace(int milliseconds) {
  std::fflush(stdout);
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool ResolveLinks(const std::string& path, std::string& target, std::string& reason) {
  target = path;
  // As many links as the system itself follows in one path.
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (!MayFollow(target, info)) {
      reason = "die Verknuepfung '" + target +
               "' liegt in einem Ordner mit Sticky-Bit, in den jeder schreiben darf, und gehoert "
               "weder diesem Benutzer noch dem Eigentuemer des Ordners";
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return true;  // no link any more: the folder changed in between
    link.resize(static_cast<size_t>(n));
    // A relative link is read from the folder that holds the link.
    target = link.starts_with('/') ? link : FolderPart(target) + link;
  }
  reason = SystemErrorText(ELOOP);
  return false;
}

TargetKind OpenStreamTarget(const std::string& target, std::FILE*& stream, std::string& reason) {
  stream = nullptr;
  struct stat info {};
  if (stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return TargetKind::kFile;
  if (S_ISDIR(info.st_mode)) {
    reason = SystemErrorText(EISDIR);
    return TargetKind::kRefused;
  }
  if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    reason = "der Pfad ist weder eine Datei noch ein zeichenorientiertes Geraet oder eine Pipe";
    return TargetKind::kRefused;
  }
  // Without O_NONBLOCK the open of a pipe would wait for a reader; with it,
  // it fails at once (ENXIO) when there is none.
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = errno == ENXIO && S_ISFIFO(info.st_mode) ? "niemand liest aus der Pipe"
                                                      : SystemErrorText(errno);
    return TargetKind::kRefused;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode)) {
    // A file took the device's place in between: nothing is written into it
    // (opened without O_TRUNC); it is replaced as any file is.
    close(fd);
    return TargetKind::kFile;
  }
  if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
    close(fd);
    reason = "der Pfad ist weder eine Datei noch ein zeichenorientiertes Geraet oder eine Pipe";
    return TargetKind::kRefused;
  }
  // Blocking writes once the reader is there: a reader reads at its own pace.
  // A reader that goes away gives EPIPE, not the end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(stream = fdopen(fd, "wb"))) {
    reason = SystemErrorText(errno);
    close(fd);
    return TargetKind::kRefused;
  }
  return TargetKind::kStream;
}

bool MayReplace(const std::string& target, std::string& reason) {
  struct stat info {};
  // Nothing there, or no plain file: the replace itself says why it fails.
  if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  if ((info.st_mode & 0222) == 0) {
    reason = SystemErrorText(EACCES);
    return false;
  }
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    reason = SystemErrorText(errno);
    return false;
  }
  return true;
}

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath,
                                 std::string& reason) {
  temporaryPath = target + ".XXXXXX";
  const int fd = mkstemp(temporaryPath.data());
  if (fd < 0) {
    reason = SystemErrorText(errno);
    temporaryPath.clear();
    return nullptr;
  }
  // mkstemp makes the file private, so a step that fails below leaves it so.
  bool ok = true;
  struct stat earlier {};
  if (stat(target.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) {
    // Owner and group first: a change of owner clears the set-ID bits.
    ok = KeepOwner(fd, earlier);
    ok = ok && fchmod(fd, earlier.st_mode & 07777) == 0;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fd, 0666 & ~mask) == 0;
  }
  std::FILE* file = ok ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    reason = SystemErrorText(errno);
    close(fd);
    unlink(temporaryPath.c_str());
    temporaryPath.clear();
  }
  return file;
}

bool FlushToDisk(std::FILE* file, std::string& reason) {
  if (std::fflush(file) != 0 || std::ferror(file) || fsync(fileno(file)) != 0) {
    reason = SystemErrorText(errno);
    return false;
  }
  return true;
}

bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason) {
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  reason = SystemErrorText(errno);
  return false;
}

void FlushFolderOf(const std::string& path) {
  const std::string folder = FolderPart(path);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string SystemErrorText(int error) { return std::strerror(error); }

void EndProcessNow(int status) {
  std::fflush(stdout);
  _exit(status);
}

}  // namespace seltobat
