// The credentials file reader. Input: a header line "SECTION|KEY|NUMBER"
// naming the lookup, then the file's bytes.
// Properties: every lookup returns either nothing or a record whose two lines
// stand in the file as such (section, number, key and value in their places),
// matching what was asked for; reading the file from disk gives the same as
// the bytes cut at the first Ctrl-Z. ASan watches every read.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "db/credentials.h"
#include "lines.h"
#include "temp_file.h"

using seltobat::CredentialRecord;
using seltobat::fuzz::Lines;

namespace {

bool Found(const CredentialRecord& r) {
  return !r.section.empty() || !r.key.empty() || r.number != 0;
}

bool Same(const CredentialRecord& a, const CredentialRecord& b) {
  return a.number == b.number && a.section == b.section && a.key == b.key && a.value == b.value;
}

// Does the pair of lines (head, body) hold the record?
bool Holds(std::string_view head, std::string_view body, const CredentialRecord& r) {
  if (!r.section.empty() && head.find(";" + r.section + ";") == std::string_view::npos) {
    return false;
  }
  if (!body.ends_with(r.value)) return false;
  const size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return r.key.empty() && r.number == 0;
  if (seltobat::RecordNumber(body.substr(0, semicolon)) != r.number) return false;
  if (r.key.empty()) return true;
  return body.substr(semicolon).starts_with(";" + r.key + ";") &&
         body.size() == semicolon + r.key.size() + 2 + r.value.size();
}

void CheckLookup(std::string_view content, const std::string& section, const std::string& key,
                 std::int32_t number) {
  const CredentialRecord r = seltobat::FindCredential(content, section, key, number);
  if (!Found(r)) {
    FUZZ_CHECK(r.section.empty() && r.key.empty() && r.value.empty());
    return;
  }
  FUZZ_CHECK((!section.empty() && r.section == section) || (!key.empty() && r.key == key) ||
             (number != 0 && r.number == number));
  const auto lines = Lines(content);
  bool standsInFile = false;
  for (size_t i = 0; i + 1 < lines.size() && !standsInFile; i += 2) {
    standsInFile = Holds(lines[i], lines[i + 1], r);
  }
  FUZZ_CHECK(standsInFile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view header = input.substr(0, newline);
  const std::string_view content = input.substr(newline + 1);

  const size_t bar1 = header.find('|');
  const size_t bar2 = bar1 == std::string_view::npos ? bar1 : header.find('|', bar1 + 1);
  if (bar2 == std::string_view::npos) return 0;
  const std::string section(header.substr(0, bar1));
  const std::string key(header.substr(bar1 + 1, bar2 - bar1 - 1));
  const std::int32_t number = seltobat::RecordNumber(header.substr(bar2 + 1));

  CheckLookup(content, section, key, number);
  // The lookups the tool makes.
  for (const char* wanted : {"LOGIN", "PASS", "DATABASE", "DB_SYSTEM"}) {
    CheckLookup(content, "", wanted, 0);
  }

  const std::string& path = seltobat::fuzz::WriteScratch(content);
  const CredentialRecord fromFile = seltobat::ReadCredential(section, key, number, path);
  const std::string_view text = content.substr(0, content.find('\x1a'));
  FUZZ_CHECK(Same(fromFile, seltobat::FindCredential(text, section, key, number)));
  return 0;
}
