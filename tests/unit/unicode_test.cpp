// Unicode text from the driver to the reader's code page: UTF-16 to UTF-8,
// surrogates kept to be named, a wide column read in pieces, and the
// system's conversion into a code page (never a best fit).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/unicode.h"
#include "db/read_column.h"
#include "platform/code_page.h"

namespace seltobat {
namespace {

TEST(Unicode, Utf16ToUtf8KeepsLoneSurrogatesToBeNamed) {
  struct Case {
    std::vector<std::uint16_t> units;
    std::string utf8;
    size_t lone;  // where FindLoneSurrogate finds one
  } cases[] = {
      {{0x4D, 0xFC, 0x20AC}, "M\xc3\xbc\xe2\x82\xac", std::string::npos},
      {{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80", std::string::npos},  // a pair: one character
      {{0x41, 0xD83D, 0x42},
       "A\xed\xa0\xbd"
       "B",
       1},                                   // high half alone
      {{0x41, 0xDE00}, "A\xed\xb8\x80", 1},  // low half alone
      {{0xD83D}, "\xed\xa0\xbd", 0},         // at the end of the text
      {{}, "", std::string::npos},
  };
  for (const Case& c : cases) {
    const std::string utf8 = Utf16ToUtf8(c.units.data(), c.units.size());
    EXPECT_EQ(utf8, c.utf8);
    EXPECT_EQ(FindLoneSurrogate(utf8), c.lone) << c.utf8;
    EXPECT_EQ(IsValidUtf8(utf8), c.lone == std::string::npos) << c.utf8;
  }
  EXPECT_EQ(CodePointName(CodePointAt("\xed\xa0\xbd", 0).value), "U+D83D");
  EXPECT_EQ(CodePointName(CodePointAt("\xf0\x9f\x98\x80", 0).value), "U+1F600");
  EXPECT_EQ(Utf16Length("M\xc3\xbc\xf0\x9f\x98\x80"), 4u);
  EXPECT_FALSE(IsValidUtf8("\xc3"));      // cut short
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));  // overlong
}

// A driver that hands out UTF-16 text in pieces, each ended by a zero unit.
TEST(Unicode, WideColumnReadInPiecesAndKeptToItsLimit) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char16_t>(0x3041 + i % 80);
  const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  for (const size_t keep : {std::string::npos, size_t{202}}) {
    size_t sent = 0;
    const NextPiece next = [&](char* buffer, SQLLEN room) {
      const size_t rest = bytes.size() - sent;
      const size_t written = std::min(rest, static_cast<size_t>(room) - 2);
      EXPECT_EQ(room % 2, 0);
      std::memcpy(buffer, bytes.data() + sent, written);
      buffer[written] = buffer[written + 1] = '\0';
      sent += written;
      return DriverAnswer{
          static_cast<SQLRETURN>(written < rest ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS),
          static_cast<SQLLEN>(rest)};
    };
    const std::string value = ReadColumn(next, keep, SQL_NULL_HSTMT, {}, 2);
    EXPECT_EQ(value, keep == std::string::npos ? bytes : bytes.substr(0, keep));
  }
}

TEST(Unicode, ConvertedIntoACodePageWithoutBestFit) {
  struct Case {
    unsigned codePage;
    std::string utf8;
    std::string bytes;
    size_t missingAt;
  } cases[] = {
      {1252, "M\xc3\xbcller \xe2\x82\xac", "M\xfcller \x80", std::string::npos},
      {850, "M\xc3\xbcller", "M\x81ller", std::string::npos},
      {850, "1 \xe2\x82\xac", "1 ", 2},
      // 1252 has no character for 0x81, 0x8D, 0x8F, 0x90, 0x9D: Windows
      // gives them the control characters of that number.
      {1252, "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d", "\x81\x8d\x8f\x90\x9d", std::string::npos},
      {1252, "\xc2\x80", "", 0},  // 0x80 is the euro sign: U+0080 has no byte
      // No best fit: "ā" is not written as "a", nor "–" as "-".
      {1252, "x\xc4\x81", "x", 1},
      {850, "\xe2\x80\x93", "", 0},
      {932, "\xe3\x83\x86\xe3\x82\xb9", "\x83\x65\x83\x58", std::string::npos},
      {932, "M\xc3\xbc", "M", 1},
      {54936, "\xf0\x9f\x98\x80", "\x94\x39\xfc\x36", std::string::npos},
      {65001, "\xc3\xbc", "\xc3\xbc", std::string::npos},
  };
  for (const Case& c : cases) {
    const CodePageText converted = ConvertFromUtf8(c.utf8, c.codePage);
    EXPECT_TRUE(converted.available) << c.codePage;
    EXPECT_EQ(converted.missingAt, c.missingAt) << c.codePage << " " << c.utf8;
    if (c.missingAt == std::string::npos) {
      EXPECT_EQ(converted.bytes, c.bytes) << c.codePage;
    }
  }
  EXPECT_FALSE(ConvertFromUtf8("x", 12345).available);
}

}  // namespace
}  // namespace seltobat
