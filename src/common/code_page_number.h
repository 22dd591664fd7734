// The section's CODEPAGE as a number, read one way wherever it is read.
#pragma once

#include <optional>
#include <string_view>

#include "common/text.h"

namespace seltobat {

// Plain digits, at most five of them (65001 is the longest code page number):
// the number; none for an empty text or any other text.
inline std::optional<unsigned> CodePageNumber(std::string_view text) {
  const Digits digits = LeadingDigits(text);
  if (text.empty() || text.size() > 5 || digits.count != text.size()) return std::nullopt;
  return static_cast<unsigned>(digits.value);
}

}  // namespace seltobat
