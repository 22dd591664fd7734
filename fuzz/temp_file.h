// One scratch file per fuzzing process, rewritten for every input and removed
// at exit, for the readers that take a path.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check.h"

namespace seltobat::fuzz {

inline const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/seltobat-fuzz-XXXXXX";
    const int fd = mkstemp(pattern.data());
    FUZZ_CHECK(fd >= 0);
    close(fd);
    return pattern;
  }();
  static const bool removeAtExit = [] {
    return std::atexit([] { std::remove(ScratchPath().c_str()); }) == 0;
  }();
  (void)removeAtExit;
  return path;
}

inline const std::string& WriteScratch(std::string_view bytes) {
  const std::string& path = ScratchPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  FUZZ_CHECK(std::fclose(file) == 0);
  return path;
}

}  // namespace seltobat::fuzz
