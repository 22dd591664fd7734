// A file that appears whole or not at all: the content goes to a temporary file
// beside the target, which replaces the target in one step on Commit. Until
// then the target stays as it was; the destructor removes an uncommitted
// temporary file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "driver/run_error.h"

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
  // Creates the temporary file; throws WriteError when that fails.
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  // Flushes, closes and puts the file in place; throws WriteError on any failure.
  void Commit();

  const std::string& temporaryPath() const { return temporaryPath_; }

 private:
  [[noreturn]] void Fail(const std::string& reason);

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;
  std::string temporaryPath_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool committed_ = false;
};

}  // namespace seltobat
