/*
 * Builds the refusal message for a value from the first byte that breaks its UTF-8.
 */
#include "output/utf8_text.h"

#include <cstdio>

#include "common/field_label.h"
#include "common/unicode.h"

namespace seltobat {

std::string Utf8ValueProblem(size_t k, const std::string& name, std::string_view value) {
  const size_t at = FindInvalidUtf8(value);
  if (at == std::string_view::npos) return {};
  char byte[8];
  // Without the cast, a signed char 0xE4 would print as 0xFFFFFFE4.
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(value[at]));
  return FieldLabel(k, name) + ": das Byte " + byte + " im Wert an Stelle " +
         std::to_string(at + 1) + " ist kein gueltiges UTF-8";
}

}  // namespace seltobat
