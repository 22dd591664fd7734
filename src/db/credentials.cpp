/*
 * Finds one record in a text of two-line records. ReadCredential loads the file and hands its
 * content to FindCredential, which takes the lines in pairs, has each pair cut into fields and
 * returns the first match. The lines and fields are views into the content; the record copies what
 * it keeps and so outlives it.
 */
#include "db/credentials.h"

#include <algorithm>
#include <limits>

#include "common/text.h"
#include "platform/platform.h"

namespace seltobat {
namespace {

// Reads a text file the way a text-mode stream would: CR LF as LF, Ctrl-Z ends it.
bool ReadTextFile(const std::string& path, std::string& content) {
  if (!ReadFileBytes(path, content)) return false;
  if (size_t eof = content.find('\x1a'); eof != std::string::npos) content.resize(eof);
  return true;
}

// Next line without its line end; false at the end of the content.
bool NextLine(std::string_view content, size_t& at, std::string_view& line) {
  if (at >= content.size()) return false;
  size_t end = content.find('\n', at);
  if (end == std::string_view::npos) end = content.size();
  line = content.substr(at, end - at);
  at = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// Splits at the first two ";": before, between, after. Missing parts are empty.
struct Fields {
  std::string_view first, second, rest;
  bool hasFirstSeparator = false;
  bool hasSecondSeparator = false;
};

Fields Split(std::string_view line) {
  Fields fields;
  size_t p1 = line.find(';');
  if (p1 == std::string_view::npos) {
    fields.first = line;
    return fields;
  }
  fields.hasFirstSeparator = true;
  fields.first = line.substr(0, p1);
  size_t p2 = line.find(';', p1 + 1);
  if (p2 == std::string_view::npos) {
    // With a single separator the remainder goes to rest, not second, so MakeRecord reads "7;abc"
    // as number 7, an empty key and the value "abc".
    fields.rest = line.substr(p1 + 1);
    return fields;
  }
  fields.hasSecondSeparator = true;
  fields.second = line.substr(p1 + 1, p2 - p1 - 1);
  fields.rest = line.substr(p2 + 1);
  return fields;
}

CredentialRecord MakeRecord(std::string_view first, std::string_view second) {
  CredentialRecord record;
  Fields head = Split(first);
  // The section counts only between two separators: "x;MAIN" leaves it empty, "x;MAIN;" gives
  // "MAIN".
  if (head.hasSecondSeparator) record.section = head.second;
  Fields body = Split(second);
  if (body.hasFirstSeparator) {
    record.number = RecordNumber(body.first);
    record.key = body.second;  // empty when the line holds one ";" only
    record.value = body.rest;
  } else {
    record.value = body.first;  // no ";": the whole line is the value
  }
  return record;
}

}  // namespace

std::int32_t RecordNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // One above the largest 32-bit value, which is the magnitude of the smallest: "-3000000000"
  // gives -2147483648, while a positive number is cut to 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  auto value = static_cast<std::int64_t>(LeadingDigits(text.substr(i), kLimit).value);
  value = negative ? -value : std::min(value, kLimit - 1);
  return static_cast<std::int32_t>(value);
}

CredentialRecord FindCredential(std::string_view content, const std::string& wantedSection,
                                const std::string& wantedKey, std::int32_t wantedNumber) {
  size_t at = 0;
  std::string_view first, second;
  // Pairs are counted from the top and blank lines count too, so one extra line shifts every pair
  // after it. A last line without a partner is ignored.
  while (NextLine(content, at, first) && NextLine(content, at, second)) {
    CredentialRecord record = MakeRecord(first, second);
    // One matching criterion is enough: an earlier record that fits only the number wins over a
    // later one that fits the section.
    if ((!wantedSection.empty() && record.section == wantedSection) ||
        (!wantedKey.empty() && record.key == wantedKey) ||
        (wantedNumber != 0 && record.number == wantedNumber)) {
      return record;
    }
  }
  return {};
}

CredentialRecord ReadCredential(const std::string& wantedSection, const std::string& wantedKey,
                                std::int32_t wantedNumber, const std::string& path) {
  std::string content;
  if (!ReadTextFile(path, content)) return {};
  return FindCredential(content, wantedSection, wantedKey, wantedNumber);
}

}  // namespace seltobat
