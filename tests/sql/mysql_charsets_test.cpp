// The table of MariaDB's byte classes per character set: how it is looked up
// and what it says of the bytes the tool met in practice. That the table
// agrees with the server, byte by byte, is tests/db/mysql_charsets_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "sql/mysql_charsets.h"

namespace seltobat {
namespace {

struct NameCase {
  const char* name;
  const char* found;  // nullptr: not carried
};

class FindMysqlCharsetTest : public testing::TestWithParam<NameCase> {};

TEST_P(FindMysqlCharsetTest, Finds) {
  const MysqlCharset* set = FindMysqlCharset(GetParam().name);
  if (!GetParam().found) {
    EXPECT_EQ(set, nullptr) << set->name;
  } else {
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, GetParam().found);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, FindMysqlCharsetTest,
                         testing::Values(NameCase{"latin1", "latin1"}, NameCase{"LATIN1", "latin1"},
                                         NameCase{"Utf8Mb4", "utf8mb4"},
                                         NameCase{"utf8mb3", "utf8mb3"},
                                         NameCase{"utf8", "utf8mb3"}, NameCase{"UTF8", "utf8mb3"},
                                         NameCase{"sjis", "sjis"}, NameCase{"binary", "binary"},
                                         // Refused as client set by the server.
                                         NameCase{"ucs2", nullptr}, NameCase{"utf16", nullptr},
                                         NameCase{"utf32", nullptr},
                                         // Unknown.
                                         NameCase{"latin", nullptr}, NameCase{"latin1 ", nullptr},
                                         NameCase{"", nullptr}, NameCase{"utf-8", nullptr}),
                         [](const auto& info) {
                           std::string label = info.param.name;
                           for (char& c : label) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return "n" + std::to_string(info.index) + "_" + label;
                         });

struct ByteCase {
  const char* set;
  unsigned char byte;
  bool dashEnds, blank;
};

class MysqlByteTest : public testing::TestWithParam<ByteCase> {};

TEST_P(MysqlByteTest, Classes) {
  const ByteCase& c = GetParam();
  const MysqlCharset* set = FindMysqlCharset(c.set);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->DashEnds(c.byte), c.dashEnds);
  EXPECT_EQ(set->Blank(c.byte), c.blank);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, MysqlByteTest,
    testing::Values(
        // The no-break space of the single-byte sets is white space to the
        // server; in utf8mb4 and cp1251 it is not.
        ByteCase{"latin1", 0xA0, true, true}, ByteCase{"latin2", 0xA0, true, true},
        ByteCase{"cp1250", 0xA0, true, true}, ByteCase{"greek", 0xA0, true, true},
        ByteCase{"utf8mb4", 0xA0, false, false}, ByteCase{"utf8", 0xA0, false, false},
        ByteCase{"cp1251", 0xA0, false, false},
        // A control character ends "--" but is no blank between tokens.
        ByteCase{"cp1250", 0x81, true, false}, ByteCase{"hp8", 0x80, true, false},
        ByteCase{"latin1", 0x81, false, false}, ByteCase{"latin1", 0xFF, false, false},
        // Both halves of the table: the last byte.
        ByteCase{"cp852", 0xFF, true, true}, ByteCase{"cp850", 0xFF, true, false},
        // Below 0x80 every set reads as the lexer always did: the bytes up to
        // the space and DEL end "--" and are blanks, nothing else is.
        ByteCase{"latin1", 0x00, true, true}, ByteCase{"utf8mb4", '\t', true, true},
        ByteCase{"sjis", '\n', true, true}, ByteCase{"latin1", ' ', true, true},
        ByteCase{"cp852", 0x7F, true, true}, ByteCase{"latin1", '!', false, false},
        ByteCase{"utf8mb4", 'x', false, false}, ByteCase{"sjis", 0x7E, false, false}),
    [](const auto& info) {
      char label[32];
      std::snprintf(label, sizeof label, "%s_%02X", info.param.set, info.param.byte);
      return std::string(label);
    });

TEST(MysqlCharsets, AsciiTrails) {
  for (const char* name : {"sjis", "cp932", "gbk", "big5", "euckr"}) {
    EXPECT_TRUE(FindMysqlCharset(name)->asciiTrails) << name;
  }
  for (const char* name : {"utf8mb4", "utf8mb3", "ujis", "eucjpms", "gb2312", "latin1", "binary"}) {
    EXPECT_FALSE(FindMysqlCharset(name)->asciiTrails) << name;
  }
}

}  // namespace
}  // namespace seltobat
