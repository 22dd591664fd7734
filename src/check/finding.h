// One finding of the check about a section.
#pragma once

#include <string>

namespace seltobat {

enum class Severity { kError, kNote };

struct Finding {
  Severity severity;
  std::string text;
  bool operator==(const Finding&) const = default;
};

inline Finding Error(std::string text) { return {Severity::kError, std::move(text)}; }
inline Finding Note(std::string text) { return {Severity::kNote, std::move(text)}; }

}  // namespace seltobat
