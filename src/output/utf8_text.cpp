#include "output/utf8_text.h"

#include <cstdio>

#include "common/unicode.h"
#include "output/field_label.h"

namespace seltobat {

size_t FindInvalidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const CodePoint c = CodePointAt(text, at);
    if (c.length == 0 || (c.value >= 0xD800 && c.value <= 0xDFFF)) return at;
    at += c.length;
  }
  return std::string_view::npos;
}

std::string Utf8ValueProblem(size_t k, const std::string& name, std::string_view value) {
  const size_t at = FindInvalidUtf8(value);
  if (at == std::string_view::npos) return {};
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(value[at]));
  return FieldLabel(k, name) + ": das Byte " + byte + " im Wert an Stelle " +
         std::to_string(at + 1) + " ist kein gueltiges UTF-8";
}

}  // namespace seltobat
