// The platform functions that read the same on every system.
#include "platform/platform.h"

#include <cstdio>

namespace seltobat {

bool ReadFileBytes(const std::string& path, std::string& content) {
  content.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  if (!ok) content.clear();
  return ok;
}

}  // namespace seltobat
