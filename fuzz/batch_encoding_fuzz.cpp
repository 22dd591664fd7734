// The batch encoding. Input: values separated by 0xFF bytes; every other one
// is used as a field name (behind an "N", so it stays a name).
// Properties: every encoded value holds no CR or LF and reads back, by the
// command interpreter's rules, as the value (a zero byte ends it, CR, LF and
// Ctrl-Z become blanks, as documented); the whole batch file is "@echo off" and one
// CR LF ended "set NAME=value" line per field that reads back the same, or
// the field is refused for a documented reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "cmd_line.h"
#include "output/batch_encoding.h"
#include "output/write_cmd_file.h"

using seltobat::fuzz::ReadBatchLine;

namespace {

// What a value is meant to read back as.
std::string Intended(std::string_view value) {
  std::string text(value.substr(0, value.find('\0')));
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
  }
  return text;
}

void CheckValue(std::string_view value) {
  const std::string encoded = seltobat::EncodeBatchText(value);
  FUZZ_CHECK(encoded.find_first_of("\r\n\x1a") == std::string::npos);
  const auto read = ReadBatchLine(encoded);
  FUZZ_CHECK(read.has_value() && *read == Intended(value));
}

void CheckFile(const seltobat::StringList& names, const seltobat::StringList& values) {
  std::string content;
  try {
    content = seltobat::BatchFileContent(names, values);
  } catch (const seltobat::BatchLineError&) {
    bool refusable = false;
    for (size_t k = 0; k < names.size(); ++k) {
      const size_t length = 4 + seltobat::EncodeBatchText(names[k]).size() + 1 +
                            seltobat::EncodeBatchText(values[k]).size();
      refusable |= names[k].find('=') != std::string::npos || names[k].starts_with('"') ||
                   length > seltobat::kMaxBatchLine;
    }
    FUZZ_CHECK(refusable);
    return;
  }
  FUZZ_CHECK(content.starts_with("@echo off\r\n"));
  std::string_view rest = std::string_view(content).substr(11);
  for (size_t k = 0; k < names.size(); ++k) {
    const size_t end = rest.find("\r\n");
    FUZZ_CHECK(end != std::string_view::npos);
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string_view::npos);
    FUZZ_CHECK(line.size() <= seltobat::kMaxBatchLine);
    const auto read = ReadBatchLine(line);
    FUZZ_CHECK(read.has_value() &&
               *read == "set " + Intended(names[k]) + "=" + Intended(values[k]));
  }
  FUZZ_CHECK(rest.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckValue(input);

  std::vector<std::string_view> parts;
  for (;;) {
    const size_t separator = input.find('\xff');
    parts.push_back(input.substr(0, separator));
    if (separator == std::string_view::npos) break;
    input.remove_prefix(separator + 1);
  }
  seltobat::StringList names, values;
  for (size_t k = 0; k + 1 < parts.size(); k += 2) {
    CheckValue(parts[k + 1]);
    names.push_back("N" + std::string(parts[k]));
    values.emplace_back(parts[k + 1]);
  }
  CheckFile(names, values);
  return 0;
}
