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

// Strict UTF-8: what a driver's lenient conversion would read as something
// else is no character.
TEST(Unicode, FindInvalidUtf8IsStrict) {
  struct Case {
    std::string text;
    size_t invalidAt;
  } cases[] = {
      {"A\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80", std::string::npos},
      {"\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf", std::string::npos},  // each length's ends
      {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", std::string::npos},          // U+10000, U+10FFFF
      {"\xed\x9f\xbf\xee\x80\x80", std::string::npos},  // U+D7FF, U+E000 around the surrogates
      {"A\x80", 1},                                     // a continuation byte alone
      {"\xbf", 0},
      {"A\xc0\xaf", 1},         // "/" in two bytes: overlong
      {"\xc1\xbf", 0},          // overlong
      {"\xe0\x80\xaf", 0},      // overlong in three
      {"\xe0\x9f\xbf", 0},      // overlong U+07FF
      {"\xf0\x80\x80\xaf", 0},  // overlong in four
      {"\xf0\x8f\xbf\xbf", 0},  // overlong U+FFFF
      {"AB\xe2\x82", 2},        // cut short at the end
      {"\xe2\x82"
       "B",
       0},  // cut short inside
      {"\xf0\x9f\x98", 0},
      {"x\xed\xa0\x80", 1},     // a surrogate (U+D800) in three bytes
      {"\xed\xbf\xbf", 0},      // U+DFFF
      {"\xf4\x90\x80\x80", 0},  // U+110000
      {"\xf5\x80\x80\x80", 0},  // beyond any code point
      {"A\xf8\x88\x80\x80\x80", 1},
      {"\xfe", 0},
      {"\xff", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindInvalidUtf8(c.text), c.invalidAt) << c.text;
}

// A value read only so far may stop inside a character: those bytes, and no
// others, are its unfinished tail.
TEST(Unicode, UnfinishedTailIsTheStartOfACharacterOnly) {
  struct Case {
    std::string text;
    size_t tail;
  } cases[] = {
      {"", 0},
      {"Ab", 0},
      {"A\xc3", 1},
      {"A\xc3\xbc", 0},
      {"A\xe2", 1},
      {"A\xe2\x82", 2},
      {"A\xe2\x82\xac", 0},
      {"A\xf0\x9f\x98", 3},
      {"\xf0\x9f", 2},
      {"\xe0", 1},      // E0 A0 .. finishes it
      {"\xe0\x80", 0},  // overlong whatever follows
      {"\xed\xa0", 0},  // a surrogate whatever follows
      {"\xf4\x90", 0},  // beyond U+10FFFF
      {"\xc0", 0},      // no lead byte
      {"\xf5", 0},
      {"A\x80", 0},  // a continuation byte alone
      {"\x80\x80\x80", 0},
      {"\xc3\xbc\x80\x80", 0},  // too many continuation bytes
  };
  for (const Case& c : cases) EXPECT_EQ(UnfinishedTail(c.text), c.tail) << c.text;
}

// sqliteodbc's text on Linux is read as the bytes SQLite holds, every other
// driver's through its UTF-16; four bytes of UTF-8 for each character kept.
TEST(Unicode, TextTypeByDriver) {
#ifdef _WIN32
  EXPECT_EQ(UnicodeTextType(Driver::kSqliteOdbc), SQL_C_WCHAR);
#else
  EXPECT_EQ(UnicodeTextType(Driver::kSqliteOdbc), SQL_C_CHAR);
#endif
  for (const Driver driver : {Driver::kUnknown, Driver::kPsqlOdbc, Driver::kMariaDbOdbc}) {
    EXPECT_EQ(UnicodeTextType(driver), SQL_C_WCHAR);
  }
  EXPECT_EQ(Utf8Keep(8192), 32768u);
  EXPECT_EQ(Utf8Keep(std::string::npos), std::string::npos);
  EXPECT_EQ(Utf8Keep(std::string::npos / 2), std::string::npos);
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
