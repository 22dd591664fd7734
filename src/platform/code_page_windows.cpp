#include "platform/code_page.h"

#include <windows.h>

#include <cstring>

namespace seltobat {
namespace {

constexpr unsigned kUtf8 = 65001;
constexpr unsigned kGb18030 = 54936;

// One character (one or two UTF-16 units) in the code page, or false.
bool ConvertCharacter(unsigned codePage, const wchar_t* units, int count, std::string& out) {
  char bytes[16];
  int written = 0;
  if (codePage == kGb18030) {
    // The code page has every character, and the flags for a best fit are
    // not allowed: what comes back must be the same character.
    written = WideCharToMultiByte(codePage, 0, units, count, bytes, sizeof bytes, nullptr, nullptr);
    wchar_t back[4];
    if (written <= 0 ||
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, written, back, 4) != count ||
        std::memcmp(back, units, sizeof(wchar_t) * static_cast<size_t>(count)) != 0) {
      return false;
    }
  } else {
    BOOL usedDefault = FALSE;
    written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes,
                                  nullptr, &usedDefault);
    if (written <= 0 || usedDefault) return false;
  }
  out.append(bytes, static_cast<size_t>(written));
  return true;
}

}  // namespace

CodePageText ConvertFromUtf8(std::string_view utf8, unsigned codePage) {
  CodePageText result;
  if (codePage == kUtf8) {
    result.available = true;
    result.bytes = utf8;
    return result;
  }
  if (!IsValidCodePage(codePage)) return result;
  result.available = true;
  // Character by character, each one's place in the input kept: the first one
  // missing is named.
  for (size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    wchar_t units[2];
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + at,
                                          static_cast<int>(length), units, 2);
    if (count <= 0 || !ConvertCharacter(codePage, units, count, result.bytes)) {
      result.missingAt = at;
      return result;
    }
    at += length;
  }
  return result;
}

}  // namespace seltobat
