#include "output/batch_encoding.h"

#include <algorithm>
#include <cstring>

#include "common/byte_classes.h"
#include "common/code_page_bytes.h"
#include "common/text.h"

namespace seltobat {
namespace {

// The characters written behind a caret or doubled (%), and all that are not
// written as they are: those and what cmd reads as a line end (CR, LF, and
// Ctrl-Z, byte 26, which cmd takes for a line end when it reads a line to run it).
constexpr std::string_view kEscaped = "%^&|<>\"";
constexpr std::string_view kSpecial = "%^&|<>\"\r\n\x1a";

}  // namespace

std::optional<BatchCodePage> BatchCodePage::Known(unsigned number) {
  switch (KindOfCodePage(number)) {
    case CodePageKind::kDoubleByte:
      return BatchCodePage(Kind::kDoubleByte, number);
    case CodePageKind::kSingleByte:
      return BatchCodePage(Kind::kSingleByte, number);
    case CodePageKind::kUnknown:
      break;
  }
  return std::nullopt;
}

std::vector<unsigned> BatchCodePage::KnownNumbers() { return KnownCodePages(); }

BatchCodePage BatchCodePage::SingleByte(unsigned number) {
  return BatchCodePage(Kind::kSingleByte, number);
}

BatchCodePage BatchCodePage::Any() { return BatchCodePage(Kind::kAny, 0); }

size_t BatchCodePage::CharacterLength(std::string_view text, size_t at) const {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  if (kind_ != Kind::kDoubleByte || !IsLeadByte(number_, byte(at))) return 1;
  if (at + 1 >= text.size()) return 0;
  // GB18030's four-byte characters: lead, digit, lead, digit.
  if (number_ == kGb18030CodePage && IsAsciiDigit(byte(at + 1))) {
    return at + 3 < text.size() && IsLeadByte(number_, byte(at + 2)) && IsAsciiDigit(byte(at + 3))
               ? 4
               : 0;
  }
  return IsSecondByte(number_, byte(at + 1)) ? 2 : 0;
}

size_t FindBrokenCharacter(std::string_view text, const BatchCodePage& codePage) {
  text = WrittenPart(text);
  if (codePage.number() == 0) {
    // Every lead byte of every double-byte code page is above 127. Where such
    // a byte is always followed by a byte that is written as it is, a reader
    // that joins it with that byte still meets every caret, percent sign and
    // line end where the encoding put it.
    for (size_t at = 0; at < text.size(); ++at) {
      if (static_cast<unsigned char>(text[at]) < 0x80) continue;
      if (at + 1 == text.size() || kSpecial.find(text[at + 1]) != std::string_view::npos) {
        return at;
      }
    }
    return std::string_view::npos;
  }
  for (size_t at = 0; at < text.size();) {
    const size_t length = codePage.CharacterLength(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

void AppendBatchText(std::string& out, std::string_view text, const BatchCodePage& codePage) {
  text = WrittenPart(text);
  for (size_t at = 0; at < text.size();) {
    size_t special = std::min(text.find_first_of(kSpecial, at), text.size());
    if (codePage.multiByte()) {
      // Whole characters up to the special one: a second byte may be a caret or "|".
      special = at;
      while (special < text.size() && kSpecial.find(text[special]) == std::string_view::npos) {
        special += std::max<size_t>(codePage.CharacterLength(text, special), 1);
      }
      special = std::min(special, text.size());
    }
    out.append(text.substr(at, special - at));  // a run of plain characters
    if (special == text.size()) break;
    const char c = text[special];
    if (c == '%') {
      out += "%%";
    } else if (c == '\r' || c == '\n' || c == '\x1a') {
      out += ' ';
    } else {
      out += '^';
      out += c;
    }
    at = special + 1;
  }
}

std::string EncodeBatchText(std::string_view text, const BatchCodePage& codePage) {
  std::string encoded;
  encoded.reserve(text.size());
  AppendBatchText(encoded, text, codePage);
  return encoded;
}

size_t EncodedBatchLength(std::string_view text, const BatchCodePage& codePage) {
  text = WrittenPart(text);
  size_t length = text.size();
  if (codePage.multiByte()) {
    for (size_t at = 0; at < text.size();) {
      const size_t character = std::max<size_t>(codePage.CharacterLength(text, at), 1);
      if (character == 1 && kEscaped.find(text[at]) != std::string_view::npos) ++length;
      at += character;
    }
    return length;
  }
  // One memchr pass per escaped character: values are mostly plain text, and
  // memchr skips plain text many bytes at a time.
  for (char c : kEscaped) {
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(std::memchr(at, c, static_cast<size_t>(end - at)))); ++at) {
      ++length;
    }
  }
  return length;
}

}  // namespace seltobat
