/*
 * Turns a corpus case into text and back, and derives its file name, its listing and a generator's
 * seed. Values are escaped so that each field stays on one line, which lets the parser work line
 * by line and undo the escapes afterwards. The file name is a hash of that same text, so a change
 * to the format or the escapes also renames every case.
 */
#include "corpus_case.h"

#include "injection_judge.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace seltobat::test {
namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Plain char may be signed: without the cast a byte such as 0x81 would compare as below 0x20.
    // High bytes are written as they are, so the file is not necessarily valid UTF-8.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescaped(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the end has nothing to escape, so the text is rejected.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        // Here i is at the x and both digits must follow: \x1E has size 4 and i = 1, so 3 is still
        // inside, and the byte becomes 1 * 16 + 14 = 30.
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

std::string CaseText(const CorpusCase& c) {
  std::string text;
  if (!c.note.empty()) text += "# " + Escaped(c.note) + "\n";
  text += "source: " + c.backend + "\n";
  text += "key: " + Escaped(c.key) + "\n";
  text += "reference: " + Escaped(c.reference) + "\n";
  for (const std::string& line : c.lines) text += "line: " + Escaped(line) + "\n";
  return text;
}

bool ParseCase(const std::string& text, CorpusCase& c) {
  c = {};
  // An empty key value is valid, so the presence of its line is tracked instead of its content.
  bool hasKey = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The note is skipped here and does not come back from a file.
    if (line.empty() || line[0] == '#') continue;
    // The first ": " divides, so a value may hold more of them. An empty value still needs the
    // blank after its colon.
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) return false;
    const std::string name = line.substr(0, colon);
    std::string value;
    if (!Unescaped(line.substr(colon + 2), value)) return false;
    if (name == "source") {
      c.backend = value;
    } else if (name == "key") {
      c.key = value;
      hasKey = true;
    } else if (name == "reference") {
      c.reference = value;
    } else if (name == "line") {
      c.lines.push_back(value);
    } else {
      return false;
    }
  }
  return !c.backend.empty() && hasKey && !c.reference.empty() && !c.lines.empty();
}

std::string CaseFileName(const CorpusCase& c) {
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a over the case without its note
  CorpusCase bare = c;
  // The same case found again under another seed gets the same name, so a caller can see that it
  // is already kept.
  bare.note.clear();
  for (char ch : CaseText(bare)) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ULL;
  }
  char name[64];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return c.backend + "-" + name + ".case";
}

std::string Listing(const CorpusCase& c) {
  std::string text = c.backend + ":\n";
  for (size_t i = 0; i < c.lines.size(); ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "SQL%03zu=", i + 1);
    text += "  " + std::string(key) + Shown(c.lines[i]) + "\n";
  }
  return text + "  key value " + Shown(c.key) + "\n  reference " + Shown(c.reference) + "\n";
}

std::uint64_t SeedOf(const std::string& backend, std::uint64_t seed) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (char c : backend) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // For one data source, different run seeds stay different after the XOR.
  return seed ^ hash;
}

}  // namespace seltobat::test
