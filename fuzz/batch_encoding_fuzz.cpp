// The batch encoding. Input: values separated by 0xFF bytes; every other one
// is used as a field name (behind an "N", so it stays a name).
// Properties: every encoded value holds no CR or LF and reads back, by the
// command interpreter's rules, as the value (a zero byte ends it, CR, LF and
// Ctrl-Z become blanks, as documented): in a single-byte code page, in code
// page 932 (a lead byte takes the next byte with it), and, written for an
// unknown code page, in both. A value is refused only for a documented
// reason. The whole batch file (for code page 932) is "@echo off" and one
// CR LF ended "set NAME=value" line per field that reads back the same, or a
// field is refused for a documented reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "cmd_line.h"
#include "output/batch_encoding.h"
#include "output/write_cmd_file.h"

using seltobat::BatchCodePage;
using seltobat::fuzz::ReadBatchLine;
using seltobat::fuzz::Reader;

namespace {

const BatchCodePage kLatin = *BatchCodePage::Known(1252);
const BatchCodePage kShiftJis = *BatchCodePage::Known(932);
const BatchCodePage kAny = BatchCodePage::Any();

std::string_view UpToZero(std::string_view value) { return value.substr(0, value.find('\0')); }

// What a value is meant to read back as.
std::string Intended(std::string_view value) {
  std::string text(UpToZero(value));
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
  }
  return text;
}

// A Shift_JIS lead byte without a second byte of 40-7E or 80-FC.
bool HasBrokenShiftJis(std::string_view value) {
  value = UpToZero(value);
  for (size_t i = 0; i < value.size(); ++i) {
    if (!seltobat::fuzz::IsShiftJisLead(value[i])) continue;
    if (i + 1 == value.size()) return true;
    const auto second = static_cast<unsigned char>(value[i + 1]);
    if (second < 0x40 || second == 0x7f || second > 0xfc) return true;
    ++i;
  }
  return false;
}

// A byte above 127 before the end or before a byte that the encoding changes.
bool HasHighByteBeforeSpecial(std::string_view value) {
  value = UpToZero(value);
  for (size_t i = 0; i < value.size(); ++i) {
    if (static_cast<unsigned char>(value[i]) < 0x80) continue;
    if (i + 1 == value.size() ||
        std::string_view("%^&|<>\"\r\n\x1a").find(value[i + 1]) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

void CheckReadsBack(std::string_view value, const BatchCodePage& codePage, Reader reader) {
  const std::string encoded = seltobat::EncodeBatchText(value, codePage);
  FUZZ_CHECK(encoded.size() == seltobat::EncodedBatchLength(value, codePage));
  FUZZ_CHECK(encoded.find_first_of("\r\n\x1a") == std::string::npos);
  const auto read = ReadBatchLine(encoded, reader);
  FUZZ_CHECK(read.has_value() && *read == Intended(value));
}

void CheckValue(std::string_view value) {
  FUZZ_CHECK(seltobat::FindBrokenCharacter(value, kLatin) == std::string_view::npos);
  CheckReadsBack(value, kLatin, Reader::kSingleByte);

  const bool brokenShiftJis = seltobat::FindBrokenCharacter(value, kShiftJis) != std::string::npos;
  FUZZ_CHECK(brokenShiftJis == HasBrokenShiftJis(value));
  if (!brokenShiftJis) CheckReadsBack(value, kShiftJis, Reader::kShiftJis);

  const bool refusedForAny = seltobat::FindBrokenCharacter(value, kAny) != std::string::npos;
  FUZZ_CHECK(refusedForAny == HasHighByteBeforeSpecial(value));
  if (!refusedForAny) {
    CheckReadsBack(value, kAny, Reader::kSingleByte);
    const auto read = ReadBatchLine(seltobat::EncodeBatchText(value, kAny), Reader::kShiftJis);
    // Shift_JIS joins bytes differently, but no byte goes astray.
    FUZZ_CHECK(read.has_value() && *read == Intended(value));
  }
}

bool NameSetCannotTake(const std::string& name) {
  const size_t first = name.find_first_not_of(" \t,;=");
  return name.find('=') != std::string::npos ||
         (first != std::string::npos && (name[first] == '"' || name[first] == '/'));
}

void CheckFile(const seltobat::StringList& names, const seltobat::StringList& values) {
  std::string content;
  try {
    content = seltobat::BatchFileContent(names, values, kShiftJis);
  } catch (const seltobat::BatchLineError&) {
    bool refusable = false;
    for (size_t k = 0; k < names.size(); ++k) {
      if (HasBrokenShiftJis(names[k]) || HasBrokenShiftJis(values[k])) {
        refusable = true;
        continue;
      }
      const size_t length = 4 + seltobat::EncodeBatchText(names[k], kShiftJis).size() + 1 +
                            seltobat::EncodeBatchText(values[k], kShiftJis).size();
      refusable |= NameSetCannotTake(names[k]) || length > seltobat::kMaxBatchLine ||
                   UpToZero(values[k]).size() > seltobat::kMaxBatchLine;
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
    const auto read = ReadBatchLine(line, Reader::kShiftJis);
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
