// Small text helpers shared by the steps.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// Upper case for the letters a to z only; every other byte stays, whatever the code page.
inline std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Lower case for the letters A to Z only, as UpperAscii.
inline std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// The part of a value that a batch line holds: a zero byte ends it. The
// check for an empty first column reads the value as the line will.
inline std::string_view WrittenPart(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace seltobat
