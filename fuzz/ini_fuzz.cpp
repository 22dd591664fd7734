// The INI reader and the statement assembly on top of it. Input: the file.
// Properties, for every section and key name that the file itself spells
// (and the tool's own keys): a value read stands in the file, inside one line
// behind its "="; case (a to z) does not change what is read; reading from
// disk gives the same; the statement is " L1 L2 ... Ln " of the SQLnnn lines
// and "no statement" exactly when there is none. ASan watches every read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "common/exit_status.h"
#include "common/run_state.h"
#include "lines.h"
#include "query/get_ini_values.h"
#include "query/ini_file.h"
#include "temp_file.h"

using seltobat::IniFile;
using seltobat::fuzz::Lines;

namespace {

constexpr size_t kMaxNames = 24;

// The letters a to z in one case, up to the first byte above 127: where the
// code page is not known (here), a name's case is folded no further.
std::string Cased(std::string_view text, bool upper) {
  std::string cased(text);
  for (char& c : cased) {
    if (static_cast<unsigned char>(c) >= 0x80) break;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return cased;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StandsBehindEquals(const std::vector<std::string_view>& lines, const std::string& value) {
  for (std::string_view line : lines) {
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos &&
        line.find(value, equals + 1) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

void CheckStatement(const IniFile& ini, const std::string& section, const std::string& path) {
  std::string expected;
  for (int index = 1; index <= 999; ++index) {
    char key[8];
    std::snprintf(key, sizeof key, "SQL%03d", index);
    const std::string line = ini.ReadString(section, key);
    if (line.empty()) break;
    expected.append(" ").append(line);
  }
  expected.append(" ");

  seltobat::RunState state;
  const int status = seltobat::GetIniValuesFrom(state, section, path);
  if (expected == " ") {
    FUZZ_CHECK(status == seltobat::kStatusNoStatement);
    return;
  }
  FUZZ_CHECK(status == seltobat::kStatusOk);
  FUZZ_CHECK(state.SqlStatement == expected);
  for (const auto* list : {&state.FieldNames, &state.FieldTypes, &state.FieldLengths}) {
    FUZZ_CHECK(list->size() <= 99);
    for (const std::string& value : *list) FUZZ_CHECK(!value.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const IniFile ini = IniFile::Parse(content);
  const auto lines = Lines(content);

  std::vector<std::string> sections = {"Q"};
  std::vector<std::string> keys = {"SQL001", "FELD01"};
  for (std::string_view line : lines) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.starts_with('[') && sections.size() < kMaxNames) {
      const size_t close = trimmed.rfind(']');
      if (close != std::string_view::npos) {
        sections.emplace_back(Trimmed(trimmed.substr(1, close - 1)));
      }
    } else if (keys.size() < kMaxNames) {
      keys.emplace_back(Trimmed(trimmed.substr(0, trimmed.find('='))));
    }
  }

  const std::string& path = seltobat::fuzz::WriteScratch(content);
  const IniFile fromFile = IniFile::Load(path);
  for (const std::string& section : sections) {
    for (const std::string& key : keys) {
      const std::string value = ini.ReadString(section, key);
      FUZZ_CHECK(fromFile.ReadString(section, key) == value);
      if (value.empty()) continue;
      FUZZ_CHECK(value.find('\n') == std::string::npos);
      FUZZ_CHECK(StandsBehindEquals(lines, value));
      FUZZ_CHECK(ini.ReadString(Cased(section, true), Cased(key, false)) == value);
      FUZZ_CHECK(ini.ReadString(Cased(section, false), Cased(key, true)) == value);
    }
  }
  CheckStatement(ini, sections.back(), path);
  return 0;
}
