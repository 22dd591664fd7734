// The section's CODEPAGE as a number, read one way wherever it is read.
#pragma once

#include <optional>
#include <string_view>

#include "common/text.h"

namespace seltobat {

// Plain digits, at most five of them (65001 is the longest code page number):
// the number; none for an empty text or any other text.
inline std::optional<unsigned> CodePageNumber(std::string_view text) {
  if (text.size() > 5) return std::nullopt;
  const std::optional<std::int64_t> number = RangedNumber(text, 0, 99999, Signed::kNo);
  if (!number) return std::nullopt;
  return static_cast<unsigned>(*number);
}

}  // namespace seltobat
