// Small text helpers shared by the steps.
#pragma once

#include <string>

namespace seltobat {

// Upper case for the letters a to z only; every other byte stays, whatever the code page.
inline std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace seltobat
