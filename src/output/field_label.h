// How the messages about a field name it.
#pragma once

#include <string>

namespace seltobat {

// "Feld 2 (KD_NAME)" for field k (from 0).
inline std::string FieldLabel(size_t k, const std::string& name) {
  return "Feld " + std::to_string(k + 1) + " (" + name + ")";
}

}  // namespace seltobat
