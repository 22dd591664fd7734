// A file that appears whole or not at all: the content goes to a temporary file
// beside the target, which is written to the disk and replaces the target in
// one step on Commit. Until then the target stays as it was; the destructor
// removes an uncommitted temporary file.
//
// The replacement keeps what the earlier file had: its permission bits (and
// owner and group where the process may set them). A path that is a symbolic
// link is written through the link: the file it finally leads to is replaced,
// the link stays. An earlier file that the process may not write is refused.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/run_error.h"

namespace seltobat {

// The batch file could not be written; the earlier file is unchanged.
class WriteError : public RunError {
 public:
  WriteError(const std::string& path, const std::string& reason)
      : RunError(kStatusWriteFailed, reason,
                 "Fehler beim Schreiben der Batchdatei '" + path + "': " + reason + "\n\n") {}
};

class AtomicFile {
 public:
  // Creates the temporary file; throws WriteError when that fails or when the
  // earlier file may not be written.
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  // Writes the file to the disk, closes it, puts it in place and writes the
  // folder to the disk; throws WriteError on any failure before the rename.
  void Commit();

  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  [[noreturn]] void Fail(const std::string& reason);

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;    // as given: the messages name it
  std::string target_;  // the file the path finally leads to
  std::string temporaryPath_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool committed_ = false;
};

}  // namespace seltobat
