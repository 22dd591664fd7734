/*
 * Checks how IniFile finds a value, how UpperName folds names, and that the layout check groups
 * sections as the reader does. Most tests are tables: a suite hands one row's bytes to Parse or
 * UpperName and compares a single string, so a new rule is usually a new row. Bytes above 127 are
 * written as escapes, which keeps a row in its own code page whatever encoding the source file
 * has. The closing tests go through Load with real paths, where odd lines and unreadable files
 * must end in an empty string.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "check/ini_layout.h"
#include "common/name_case.h"
#include "query/ini_file.h"

namespace seltobat {
namespace {

// An empty value covers three outcomes that ReadString does not tell apart: no such section, no
// such key, and a key with nothing after the equals sign.
struct ValueCase {
  // Becomes part of the test's name, so it has to be unique within the suite and made of letters,
  // digits and underscores only.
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

// Blanks go before quotes do, so blanks inside a quoted value survive. One matching pair is
// dropped: ''v'' gives 'v', while a lone quote is no pair and stays. In firstSectionWins the
// lookup of L stops at [S], which lacks it, and does not go on to the 3 under [s].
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

// Names fold per character of their code page: a second byte stays, whatever
// it is (0x61-0x7A are second bytes in 932, 936, 949 and 950); where the code
// page is not known nothing folds from the first byte above 127 on.
struct NameCase {
  const char* label;
  std::string name;
  // A number without known character rules, like 10001 in the last row, must give the same result
  // as 0.
  unsigned codePage;  // 0: not known
  std::string upper;
};
// gtest finds this by argument-dependent lookup; without it a failing row would be printed as a
// dump of the object's bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class UpperNameCase : public testing::TestWithParam<NameCase> {};

TEST_P(UpperNameCase, FoldsLettersOutsideCharactersOnly) {
  const NameCase& c = GetParam();
  EXPECT_EQ(UpperName(c.name, c.codePage), c.upper);
}

// In sjis, 83 leads 61, so that pair stays while the a before and the z after it fold. B1 leads
// nothing in 932, so the x behind it does fold. With code page 0, m\xe4nner becomes M\xe4nner:
// folding stops at E4. Some literals are split before "cd" because a hex escape takes in every hex
// digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    CodePages, UpperNameCase,
    testing::Values(NameCase{"ascii", "kd_Name1", 0, "KD_NAME1"},
                    NameCase{"ascii932", "kd_Name1", 932, "KD_NAME1"},
                    NameCase{"ascii1252", "kd_Name1", 1252, "KD_NAME1"},
                    // ヂ (83 61) stays; ア (83 41) is another character, not its upper case.
                    NameCase{"sjis", "a\x83\x61z\x83\x7a", 932, "A\x83\x61Z\x83\x7a"},
                    NameCase{"sjisUpperStays", "\x83\x41", 932, "\x83\x41"},
                    NameCase{"sjisHalfwidthKana", "\xb1x", 932,
                             "\xb1X"},  // one byte, leads nothing
                    NameCase{"sjisLeadAtEnd", "a\x83", 932, "A\x83"},
                    NameCase{"gbk", "a\x81\x61z\xb0\x7a", 936, "A\x81\x61Z\xb0\x7a"},
                    NameCase{"gb18030FourBytes", "a\x81\x30\x81\x30z", 54936, "A\x81\x30\x81\x30Z"},
                    NameCase{"uhc", "a\x81\x61z\x81\x7a", 949, "A\x81\x61Z\x81\x7a"},
                    NameCase{"big5", "a\xa4\x61z\xa4\x7a", 950, "A\xa4\x61Z\xa4\x7a"},
                    NameCase{"johab", "a\x88\x61z", 1361, "A\x88\x61Z"},
                    NameCase{"umlaut1252", "m\xe4nner", 1252, "M\xe4NNER"},
                    NameCase{"umlaut850", "m\x84nner", 850, "M\x84NNER"},
                    NameCase{"umlautUtf8", "m\xc3\xa4nner", 65001, "M\xc3\xa4NNER"},
                    NameCase{"umlautNotKnown", "m\xe4nner", 0, "M\xe4nner"},
                    NameCase{"sjisNotKnown",
                             "ab\x83\x61"
                             "cd",
                             0,
                             "AB\x83\x61"
                             "cd"},
                    NameCase{"unknownNumber",
                             "ab\x83\x61"
                             "cd",
                             10001,
                             "AB\x83\x61"
                             "cd"}),
    [](const auto& info) { return std::string(info.param.label); });

// Sections [A] and [B] whose names differ in a second byte's letter case: each
// reads its own, as Windows' INI reading keeps them apart.
struct SectionCase {
  const char* label;
  std::string first, second;  // section names as written
  unsigned codePage;
  std::string asked;  // the section asked for
  std::string value;  // "1": the first one's, "2": the second one's
};
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.label; }

class SectionOfCodePage : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionOfCodePage, MatchesWholeCharacters) {
  const SectionCase& c = GetParam();
  const IniFile ini =
      IniFile::Parse("[" + c.first + "]\r\nK=1\r\n[" + c.second + "]\r\nK=2\r\n", c.codePage);
  // The file has K and the lookup asks for k, so a row also needs key names to match in either
  // letter case.
  EXPECT_EQ(ini.ReadString(c.asked, "k"), c.value);
}

// sjisLetterAfter and notKnownLetterAfter hold the same names. Under 932 the trailing x folds,
// both sections are one, and the first gives "1"; with code page 0 nothing folds after 83, so they
// stay two and the second gives "2".
INSTANTIATE_TEST_SUITE_P(
    CodePages, SectionOfCodePage,
    testing::Values(SectionCase{"sjis", "\x83\x41", "\x83\x61", 932, "\x83\x61", "2"},
                    SectionCase{"sjisFirst", "\x83\x41", "\x83\x61", 932, "\x83\x41", "1"},
                    SectionCase{"sjisLetterAfter", "\x83\x61x", "\x83\x61X", 932, "\x83\x61X", "1"},
                    SectionCase{"gbk", "\x81\x41", "\x81\x61", 936, "\x81\x61", "2"},
                    SectionCase{"uhc", "\x81\x41", "\x81\x61", 949, "\x81\x61", "2"},
                    SectionCase{"big5", "\xa4\x41", "\xa4\x61", 950, "\xa4\x61", "2"},
                    SectionCase{"notKnown", "\x83\x41", "\x83\x61", 0, "\x83\x61", "2"},
                    SectionCase{"notKnownLetterAfter", "\x83\x61x", "\x83\x61X", 0, "\x83\x61X",
                                "2"},
                    SectionCase{"umlaut1252", "m\xe4nner", "x", 1252, "M\xe4NNER", "1"},
                    SectionCase{"umlautNotKnown", "m\xe4nner", "M\xe4NNER", 0, "M\xe4NNER", "2"},
                    SectionCase{"ascii", "kunde", "x", 0, "KUNDE", "1"}),
    [](const auto& info) { return std::string(info.param.label); });

// seltobat-check compares section names as the reader does: [\x83\x61] is
// no repeat of [\x83\x41] (no code page is known here), [s] is one of [S].
TEST(IniFile, TheChecksSectionsMatchAsTheReadersDo) {
  const std::vector<IniLine> lines =
      IniFile::Lines("[\x83\x41]\nK=1\n[\x83\x61]\nK=2\n[S]\nK=3\n[s]\nK=4\n");
  // A repeated section is listed once, in the spelling that came first: S, not s.
  EXPECT_EQ(SectionNames(lines), (std::vector<std::string>{"\x83\x41", "\x83\x61", "S"}));
  EXPECT_TRUE(LayoutFindings(lines, "\x83\x61").empty());
  // The one finding is the repeated section. K=3 and K=4 are not a repeated key, since they stand
  // under separate headers.
  EXPECT_EQ(LayoutFindings(lines, "s").size(), 1u);
}

TEST(IniFile, ByteOrderMarkAndCrLf) {
  // The path is joined by literal concatenation, so the build has to define FIXTURES_DIR as a
  // string literal.
  IniFile ini = IniFile::Load(FIXTURES_DIR "/ini/bom_crlf.ini");
  EXPECT_EQ(ini.ReadString("KUNDE", "SQL001"), "SELECT 1");
}

TEST(IniFile, OddLinesAreSkippedNotFatal) {
  IniFile ini = IniFile::Load(FIXTURES_DIR "/ini/odd_lines.ini");
  EXPECT_EQ(ini.ReadString("KUNDE", "KEY"), "value with ; inside ;");
  EXPECT_EQ(ini.ReadString("KUNDE", "NEW"), "");
  EXPECT_EQ(ini.ReadString("KUNDE", "NOEQUALS"), "");
  // An empty key name is looked up like any other and finds its own line.
  EXPECT_EQ(ini.ReadString("KUNDE", ""), "empty key");
  EXPECT_EQ(ini.ReadString("Other", "key"), "other");
  // Lines ahead of the first header belong to no section, not to one with an empty name.
  EXPECT_EQ(ini.ReadString("", "no section yet"), "");
  EXPECT_EQ(ini.ReadString("broken", "key"), "");
}

TEST(IniFile, MissingFileReadsEmpty) {
  EXPECT_EQ(IniFile::Load("/nonexistent.ini").ReadString("S", "K"), "");
  // A directory exists and may even open, with only the read failing, so this is another failure
  // path than the missing file above.
  EXPECT_EQ(IniFile::Load("/").ReadString("S", "K"), "");
}

}  // namespace
}  // namespace seltobat
