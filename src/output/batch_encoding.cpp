#include "output/batch_encoding.h"

namespace seltobat {

std::string EncodeBatchText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string encoded;
  encoded.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    switch (c) {
      case '%':
        encoded += "%%";
        break;
      case '^':
      case '&':
      case '|':
      case '<':
      case '>':
      case '"':
        encoded += '^';
        encoded += c;
        break;
      case '\r':
      case '\n':
        encoded += ' ';
        break;
      default:
        encoded += c;
    }
  }
  return encoded;
}

}  // namespace seltobat
