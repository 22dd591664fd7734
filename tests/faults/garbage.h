// Binary garbage for a file that should hold text: fixed bytes, every value
// from 0 to 255, no line that means anything to a reader.
#pragma once

#include <cstdint>
#include <string>

namespace seltobat::test {

inline std::string Garbage(size_t size = 4096) {
  std::string bytes(size, '\0');
  std::uint32_t state = 0x9e3779b9u;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace seltobat::test
