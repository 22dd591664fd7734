// The credentials file: records of two lines, fields separated by ";".
//   line 1:  anything;SECTION;anything
//   line 2:  NUMBER;KEY;VALUE      (the value runs to the line end and may hold ";")
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace seltobat {

struct CredentialRecord {
  std::int32_t number = 0;
  std::string section;
  std::string key;
  std::string value;
};

// The first record that matches one of the wanted values; an empty section or
// key and the number 0 match nothing. Empty when the file cannot be read or no
// record matches. Never stops on odd lines.
CredentialRecord ReadCredential(const std::string& wantedSection, const std::string& wantedKey,
                                std::int32_t wantedNumber, const std::string& path);

// The same lookup over the file's bytes.
CredentialRecord FindCredential(std::string_view content, const std::string& wantedSection,
                                const std::string& wantedKey, std::int32_t wantedNumber);

// Decimal text to a number: leading white space, one sign, digits up to the
// first other character; no digits give 0. Saturates at the 32-bit range.
// Lenient on purpose, as the records have always been read: unlike the
// numbers of the query definition's keys (RangedNumber).
std::int32_t RecordNumber(std::string_view text);

}  // namespace seltobat
