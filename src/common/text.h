// Small text helpers shared by the steps.
#pragma once

#include <cstdint>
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

// Whether two texts are the same but for the case of the letters A to Z.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The run of digits 0 to 9 that a text begins with: how many, and their value,
// which stops growing at cap. What a number may look like around them stays
// each caller's own rule.
struct Digits {
  std::uint64_t value = 0;
  size_t count = 0;
};
inline Digits LeadingDigits(std::string_view text, std::uint64_t cap = 1'000'000'000'000'000'000) {
  Digits digits;
  while (digits.count < text.size() && text[digits.count] >= '0' && text[digits.count] <= '9') {
    const auto digit = static_cast<std::uint64_t>(text[digits.count] - '0');
    digits.value =
        digit > cap || digits.value > (cap - digit) / 10 ? cap : digits.value * 10 + digit;
    ++digits.count;
  }
  return digits;
}

// The part of a value that a batch line holds: a zero byte ends it. The
// check for an empty first column reads the value as the line will.
inline std::string_view WrittenPart(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace seltobat
