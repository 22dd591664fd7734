#include "output/atomic_file.h"

#include <cerrno>

#include "platform/platform.h"

namespace seltobat {

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  std::string reason;
  if (!ResolveLinks(path_, target_, reason)) Fail(reason);
  std::FILE* stream = nullptr;
  switch (OpenStreamTarget(target_, stream, reason)) {
    case TargetKind::kStream:
      file_.reset(stream);
      return;
    case TargetKind::kRefused:
      Fail(reason);
    case TargetKind::kFile:
      break;
  }
  if (!MayReplace(target_, reason)) Fail(reason);
  // On failure nothing is left behind: the platform function removes what it made.
  file_.reset(CreateTemporaryBeside(target_, temporaryPath_, reason));
  if (!file_) Fail(reason);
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
  std::string reason;
  if (temporaryPath_.empty()) {  // a device or a pipe: written as it goes
    if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) Fail(SystemErrorText(errno));
    if (std::fclose(file_.release()) != 0) Fail(SystemErrorText(errno));
    committed_ = true;
    return;
  }
  // On the disk before the rename: after a power loss the path holds the
  // earlier file or the whole new one, never an empty one.
  if (!FlushToDisk(file_.get(), reason)) Fail(reason);
  if (std::fclose(file_.release()) != 0) Fail(SystemErrorText(errno));
  if (!MoveIntoPlace(temporaryPath_, target_, reason)) Fail(reason);
  committed_ = true;
  FlushFolderOf(target_);
}

void AtomicFile::Fail(const std::string& reason) { throw WriteError(path_, reason); }

}  // namespace seltobat
