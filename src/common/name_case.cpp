#include "common/name_case.h"

#include "common/byte_classes.h"
#include "common/code_page_bytes.h"

namespace seltobat {

std::string UpperName(std::string_view name, unsigned codePage) {
  std::string upper(name);
  const CodePageKind kind = KindOfCodePage(codePage);
  for (size_t at = 0; at < upper.size(); ++at) {
    const auto byte = static_cast<unsigned char>(upper[at]);
    if (byte >= 'a' && byte <= 'z') {
      upper[at] = static_cast<char>(byte - 'a' + 'A');
    } else if (byte >= 0x80) {
      if (kind == CodePageKind::kUnknown) break;
      // GB18030's four bytes (lead, digit, lead, digit) are two such pairs.
      if (IsLeadByte(codePage, byte)) ++at;
    }
  }
  return upper;
}

}  // namespace seltobat
