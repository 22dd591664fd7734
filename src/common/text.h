// Small text helpers shared by the steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_classes.h"

namespace seltobat {

// Upper case for the letters a to z only; every other byte stays, whatever the code page.
inline std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (IsAsciiLower(static_cast<unsigned char>(c))) c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Lower case for the letters A to Z only, as UpperAscii.
inline std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (IsAsciiUpper(static_cast<unsigned char>(c))) c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// Whether two texts are the same but for the case of the letters A to Z.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return IsAsciiUpper(static_cast<unsigned char>(c)) ? c - 'A' + 'a' : c;
    };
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
  while (digits.count < text.size() &&
         IsAsciiDigit(static_cast<unsigned char>(text[digits.count]))) {
    const auto digit = static_cast<std::uint64_t>(text[digits.count] - '0');
    digits.value =
        digit > cap || digits.value > (cap - digit) / 10 ? cap : digits.value * 10 + digit;
    ++digits.count;
  }
  return digits;
}

// The one reading of a number that a key of the files holds: the whole text
// is plain digits 0 to 9, after one + or - only where the key takes a sign,
// and the number lies from low to high; none for any other text. Each key
// keeps its own rule: FLEN takes a sign, the timeouts and CODEPAGE do not.
enum class Signed { kNo, kYes };
inline std::optional<std::int64_t> RangedNumber(std::string_view text, std::int64_t low,
                                                std::int64_t high, Signed sign) {
  bool negative = false;
  if (sign == Signed::kYes && !text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Saturates far beyond any bound the keys have.
  const Digits digits = LeadingDigits(text);
  if (text.empty() || digits.count != text.size()) return std::nullopt;
  const auto magnitude = static_cast<std::int64_t>(digits.value);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The part of a value that a batch line holds: a zero byte ends it. The
// check for an empty first column reads the value as the line will.
inline std::string_view WrittenPart(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace seltobat
