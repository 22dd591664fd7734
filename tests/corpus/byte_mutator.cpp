/*
 * Changes bytes of a statement near its marks and its placeholder, drawing each choice from the
 * one seeded generator. A round picks a line, an anchor in it and a spot close by, then inserts,
 * replaces or removes one byte there unless that would break the placeholder. The order of the
 * draws is part of the result: an added or moved Pick changes what a known seed yields.
 */
#include "byte_mutator.h"

#include <cstdio>

namespace seltobat::test {
namespace {

constexpr char kPlaceholder[] = "$parm01";
constexpr size_t kPlaceholderSize = sizeof kPlaceholder - 1;

// Where a change is made: next to the placeholder and next to each mark.
std::vector<size_t> Anchors(const std::string& line) {
  std::vector<size_t> anchors;
  // Repeated positions stay in the list and weigh the draw. A line '$parm01' with its quotes gives
  // 1, 8, 0, 1, 1, 2, 8, 9, as the $ is a mark too.
  for (size_t at = line.find(kPlaceholder); at != std::string::npos;
       at = line.find(kPlaceholder, at + 1)) {
    anchors.push_back(at);
    anchors.push_back(at + kPlaceholderSize);
  }
  for (size_t i = 0; i < line.size(); ++i) {
    switch (line[i]) {
      case '\'':
      case '"':
      case '`':
      case '$':
      case '[':
      case ']':
      case '#':
      case '{':
      case '}':
      case '\\':
      case '-':
      case '/':
      case '*':
        anchors.push_back(i);
        anchors.push_back(i + 1);
        break;
      default:
        break;
    }
  }
  return anchors;
}

// Whether position at lies inside a placeholder (between its first and last byte).
bool InPlaceholder(const std::string& line, size_t at) {
  for (size_t p = line.find(kPlaceholder); p != std::string::npos;
       p = line.find(kPlaceholder, p + 1)) {
    // For a placeholder at 10, 11 to 16 are inside; a byte inserted at 10 or 17 leaves it whole.
    if (at > p && at < p + kPlaceholderSize) return true;
  }
  return false;
}

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

std::vector<std::string> ByteMutator::Mutated(std::vector<std::string> lines, std::string& what) {
  const size_t changes = 1 + Pick(3);
  for (size_t n = 0; n < changes; ++n) {
    // Mostly the placeholder's line.
    size_t index = Pick(lines.size());
    // One placeholder line among three is chosen with 1/2 + 1/2 * 1/3 = 2/3.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(kPlaceholder) != std::string::npos && Pick(2) == 0) index = i;
    }
    std::string& line = lines[index];
    const std::vector<size_t> anchors = Anchors(line);
    size_t at = anchors.empty() ? Pick(line.size() + 1) : anchors[Pick(anchors.size())];
    // At the anchor, or a byte or two away from it.
    const size_t shift = Pick(5);
    // Testing before subtracting keeps the unsigned position from wrapping below 0.
    at = std::min(line.size(), at + shift >= 2 ? at + shift - 2 : 0);
    const auto byte = static_cast<unsigned char>(Pick(256));
    const size_t kind = Pick(3);
    if (kind == 0 && !InPlaceholder(line, at)) {
      line.insert(at, 1, static_cast<char>(byte));
      what += " insert " + Hex(byte);
    } else if (kind == 1 && at < line.size() && !InPlaceholder(line, at) &&
               !InPlaceholder(line, at + 1) &&
               line.compare(at, kPlaceholderSize, kPlaceholder) != 0) {
      line[at] = static_cast<char>(byte);
      what += " replace by " + Hex(byte);
    } else if (at < line.size() && !InPlaceholder(line, at) && !InPlaceholder(line, at + 1) &&
               line.compare(at, kPlaceholderSize, kPlaceholder) != 0) {
      what += " remove " + Hex(static_cast<unsigned char>(line[at]));
      line.erase(at, 1);
    } else {
      // A skipped change is not drawn again and leaves no trace in what.
      continue;
    }
    what += " at " + std::to_string(index + 1) + ":" + std::to_string(at);
  }
  return lines;
}

std::string ByteMutator::MutatedKey(std::string key) {
  if (Pick(3) != 0) return key;
  // The position may be the key's end, which appends; an empty key can only grow.
  const size_t at = Pick(key.size() + 1);
  // A key value comes from the command line, which holds no zero byte.
  const char byte = static_cast<char>(1 + Pick(255));
  if (at < key.size() && Pick(2) == 0) {
    key[at] = byte;
  } else {
    key.insert(at, 1, byte);
  }
  return key;
}

}  // namespace seltobat::test
