#include "output/batch_encoding.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"

namespace seltobat {
namespace {

// The characters written behind a caret or doubled (%), and all that are not
// written as they are: those and what cmd reads as a line end (CR, LF, and
// Ctrl-Z, byte 26, which cmd takes for a line end when it reads a line to run it).
constexpr std::string_view kEscaped = "%^&|<>\"";
constexpr std::string_view kSpecial = "%^&|<>\"\r\n\x1a";

}  // namespace

void AppendBatchText(std::string& out, std::string_view text) {
  text = WrittenPart(text);
  for (size_t at = 0; at < text.size();) {
    const size_t special = std::min(text.find_first_of(kSpecial, at), text.size());
    out.append(text.substr(at, special - at));  // a run of plain characters
    if (special == text.size()) break;
    const char c = text[special];
    if (c == '%') {
      out += "%%";
    } else if (c == '\r' || c == '\n' || c == '\x1a') {
      out += ' ';
    } else {
      out += '^';
      out += c;
    }
    at = special + 1;
  }
}

std::string EncodeBatchText(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  AppendBatchText(encoded, text);
  return encoded;
}

size_t EncodedBatchLength(std::string_view text) {
  text = WrittenPart(text);
  size_t length = text.size();
  // One memchr pass per escaped character: values are mostly plain text, and
  // memchr skips plain text many bytes at a time.
  for (char c : kEscaped) {
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, c, static_cast<size_t>(end - at)))); ++at) {
      ++length;
    }
  }
  return length;
}

}  // namespace seltobat
