#include <gtest/gtest.h>

#include <string>

#include "query/ini_file.h"

namespace seltobat {
namespace {

struct ValueCase {
  const char* label;
  std::string content;
  const char* section;
  const char* key;
  std::string value;
};

class IniValue : public testing::TestWithParam<ValueCase> {};

TEST_P(IniValue, ReadsByPrivateProfileRules) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(IniFile::Parse(c.content).ReadString(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniValue,
    testing::Values(ValueCase{"plain", "[S]\nK=v\n", "S", "K", "v"},
                    ValueCase{"sectionCase", "[kunde]\nK=v\n", "KUNDE", "K", "v"},
                    ValueCase{"keyCase", "[S]\nsql001=v\n", "S", "SQL001", "v"},
                    ValueCase{"umlautKeptInValue", "[S]\nK=M\xfcller\n", "S", "K", "M\xfcller"},
                    ValueCase{"blanksAroundValue", "[S]\nK =  v w \t\n", "S", "K", "v w"},
                    ValueCase{"blanksAroundNames", "  [  S  ]\n  K  =v\n", "S", "K", "v"},
                    ValueCase{"doubleQuotes", "[S]\nK=\"  v \"\n", "S", "K", "  v "},
                    ValueCase{"singleQuotes", "[S]\nK='$parm01'\n", "S", "K", "$parm01"},
                    ValueCase{"onlyOnePairDropped", "[S]\nK=''v''\n", "S", "K", "'v'"},
                    ValueCase{"unmatchedQuotesKept", "[S]\nK=\"v'\n", "S", "K", "\"v'"},
                    ValueCase{"loneQuoteKept", "[S]\nK=\"\n", "S", "K", "\""},
                    ValueCase{"innerSemicolonKept", "[S]\nK=a ; b\n", "S", "K", "a ; b"},
                    ValueCase{"commentLine", "[S]\n;K=v\n", "S", "K", ""},
                    ValueCase{"firstKeyWins", "[S]\nK=1\nk=2\n", "S", "K", "1"},
                    ValueCase{"firstSectionWins", "[S]\nK=1\n[s]\nK=2\nL=3\n", "S", "L", ""},
                    ValueCase{"equalsInValue", "[S]\nK=a=b\n", "S", "K", "a=b"},
                    ValueCase{"crLf", "[S]\r\nK=v\r\n", "S", "K", "v"},
                    ValueCase{"lastLineWithoutEnd", "[S]\nK=v", "S", "K", "v"},
                    ValueCase{"missingSection", "[S]\nK=v\n", "T", "K", ""},
                    ValueCase{"missingKey", "[S]\nK=v\n", "S", "L", ""},
                    ValueCase{"emptyValue", "[S]\nK=\n", "S", "K", ""},
                    ValueCase{"longValueWhole", "[S]\nK=" + std::string(3000, 'x') + "\n", "S", "K",
                              std::string(3000, 'x')}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IniFile, ByteOrderMarkAndCrLf) {
  IniFile ini = IniFile::Load(FIXTURES_DIR "/ini/bom_crlf.ini");
  EXPECT_EQ(ini.ReadString("KUNDE", "SQL001"), "SELECT 1");
}

TEST(IniFile, OddLinesAreSkippedNotFatal) {
  IniFile ini = IniFile::Load(FIXTURES_DIR "/ini/odd_lines.ini");
  EXPECT_EQ(ini.ReadString("KUNDE", "KEY"), "value with ; inside ;");
  EXPECT_EQ(ini.ReadString("KUNDE", "NEW"), "");
  EXPECT_EQ(ini.ReadString("KUNDE", "NOEQUALS"), "");
  EXPECT_EQ(ini.ReadString("KUNDE", ""), "empty key");
  EXPECT_EQ(ini.ReadString("Other", "key"), "other");
  EXPECT_EQ(ini.ReadString("", "no section yet"), "");
  EXPECT_EQ(ini.ReadString("broken", "key"), "");
}

TEST(IniFile, MissingFileReadsEmpty) {
  EXPECT_EQ(IniFile::Load("/nonexistent.ini").ReadString("S", "K"), "");
  EXPECT_EQ(IniFile::Load("/").ReadString("S", "K"), "");
}

}  // namespace
}  // namespace seltobat
