#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace seltobat {
namespace {

constexpr unsigned kUtf8 = 65001;

// iconv's name of a Windows code page; empty where it has none.
std::string IconvName(unsigned codePage) {
  switch (codePage) {
    case 1361:
      return "JOHAB";
    case 54936:
      return "GB18030";
    case 10000:
      return "MACINTOSH";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 28603:
      return "ISO-8859-13";
    case 28605:
      return "ISO-8859-15";
    default:
      break;
  }
  if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage < 10000) return "CP" + std::to_string(codePage);
  return {};
}

// How many bytes the UTF-8 character that begins with lead takes.
size_t CharacterLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

bool IsDoubleByte(unsigned codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361 || codePage == 54936;
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or false.
  bool Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* source = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
      char* target = buffer;
      size_t room = sizeof buffer;
      const size_t done = iconv(cd_, &source, &left, &target, &room);
      out.append(buffer, static_cast<size_t>(target - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    char* target = buffer;
    size_t room = sizeof buffer;
    if (iconv(cd_, nullptr, nullptr, &target, &room) == static_cast<size_t>(-1)) return false;
    out.append(buffer, static_cast<size_t>(target - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

CodePageText ConvertFromUtf8(std::string_view utf8, unsigned codePage) {
  CodePageText result;
  if (codePage == kUtf8) {
    result.available = true;
    result.bytes = utf8;
    return result;
  }
  const std::string name = IconvName(codePage);
  if (name.empty()) return result;
  Converter to(name, "UTF-8");
  Converter back("UTF-8", name);
  if (!to.ok() || !back.ok()) return result;
  result.available = true;
  // Character by character: the first one missing is named.
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = CharacterLength(static_cast<unsigned char>(utf8[at]));
    if (to.Convert(utf8.substr(at, length), result.bytes)) {
      at += length;
      continue;
    }
    // A control character U+0080..U+009F (C2 80 to C2 9F) is the byte of its
    // number where the code page's table has no character for that byte, as
    // on Windows.
    std::string unused;
    const auto second = static_cast<unsigned char>(at + 1 < utf8.size() ? utf8[at + 1] : 0);
    const char byte = static_cast<char>(second);
    if (!IsDoubleByte(codePage) && length == 2 && utf8[at] == '\xC2' && second <= 0x9F &&
        !back.Convert(std::string_view(&byte, 1), unused)) {
      result.bytes += byte;
      at += length;
      continue;
    }
    result.missingAt = at;
    return result;
  }
  return result;
}

}  // namespace seltobat
