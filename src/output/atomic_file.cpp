#include "output/atomic_file.h"

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

namespace seltobat {
namespace {

// Opens a new, unique file beside path for writing in binary mode.
std::FILE* CreateTemporary(const std::string& path, std::string& temporaryPath) {
#ifdef _WIN32
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = path + "." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount() + attempt) + ".tmp";
    int fd = _open(temporaryPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                   _S_IREAD | _S_IWRITE);
    if (fd >= 0) return _fdopen(fd, "wb");
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
#else
  temporaryPath = path + ".XXXXXX";
  int fd = mkstemp(temporaryPath.data());
  if (fd < 0) return nullptr;
  // mkstemp makes the file private; give it the mode a newly created file gets.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) close(fd);
  return file;
#endif
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  file_.reset(CreateTemporary(path_, temporaryPath_));
  if (!file_) {
    const int error = errno;
    temporaryPath_.clear();
    Fail(SystemErrorText(error));
  }
}

AtomicFile::~AtomicFile() {
  file_.reset();
  if (!committed_ && !temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

void AtomicFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    Fail(SystemErrorText(errno));
  }
}

void AtomicFile::Commit() {
  if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) Fail(SystemErrorText(errno));
  if (std::fclose(file_.release()) != 0) Fail(SystemErrorText(errno));
  std::string reason;
  if (!MoveIntoPlace(temporaryPath_, path_, reason)) Fail(reason);
  committed_ = true;
}

void AtomicFile::Fail(const std::string& reason) { throw WriteError(path_, reason); }

}  // namespace seltobat
