// How the messages name a field: every floor words it the same way.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// "Feld 2" for field k (from 0).
inline std::string FieldNumber(size_t k) { return "Feld " + std::to_string(k + 1); }

// "Feld 2 (KD_NAME)": a message about the field's value.
inline std::string FieldLabel(size_t k, const std::string& name) {
  return FieldNumber(k) + " (" + name + ")";
}

// "Feld 2: der Name 'KD NAME'": a message about the name itself, shown as
// far as it can be written.
inline std::string FieldNameLabel(size_t k, std::string_view shown) {
  return FieldNumber(k) + ": der Name '" + std::string(shown) + "'";
}

}  // namespace seltobat
