/*
 * Checks how a credentials text is read as pairs of lines: the second field of a pair's first line
 * is the section, and the second line holds number, key and value. A parameterised table feeds
 * such texts to FindCredential with section and number left open, and plain tests cover those two
 * criteria. ReadCredential is tried with paths that give no content, and RecordNumber on its own
 * with odd numerals.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/credentials.h"

namespace seltobat {
namespace {

// PASS occurs in records 2 and 5, so a lookup shows which one wins, and the first value holds
// semicolons, which must not split it.
constexpr char kGood[] =
    "1;KARMODINE;x\n1;LOGIN;karl\n"
    "2;KARMODINE;x\n2;PASS;ge;heim;\n"
    "3;KARMODINE;x\n3;DATABASE;KMDB\n"
    "4;KARMODINE;x\n4;DB_SYSTEM;ORA\n"
    "5;KARMODINE;x\n5;PASS;second\n";

struct LookupCase {
  const char* label;
  std::string content;
  const char* key;
  // 0 goes with no match, but also with a matching line whose number field has no digits, as in
  // numberZeroSkipped, so the value is compared as well.
  std::int32_t number;  // expected
  const char* value;    // expected
};

class CredentialLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CredentialLookup, FindsTheRecordByKey) {
  const LookupCase& c = GetParam();
  CredentialRecord record = FindCredential(c.content, "", c.key, 0);
  EXPECT_EQ(record.value, c.value);
  EXPECT_EQ(record.number, c.number);
  // Without a match there is no key to compare with; a match with an empty value skips this too.
  if (*c.value) {
    EXPECT_EQ(record.key, c.key);
  }
}

// The lambda turns the label into the test's name, so labels must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, CredentialLookup,
    testing::Values(
        LookupCase{"first", kGood, "LOGIN", 1, "karl"},
        LookupCase{"firstOfTwoWins", kGood, "PASS", 2, "ge;heim;"},
        LookupCase{"last", kGood, "DB_SYSTEM", 4, "ORA"},
        LookupCase{"absent", kGood, "USER", 0, ""}, LookupCase{"caseCounts", kGood, "login", 0, ""},
        LookupCase{"blankAroundKeyCounts", "1;x;x\n1; LOGIN;karl\n", "LOGIN", 0, ""},
        // A header record or a blank first line no longer hands over its value.
        LookupCase{"headerRecordSkipped", std::string("Kopf\nNr;Schluessel;Wert\n") + kGood,
                   "LOGIN", 1, "karl"},
        LookupCase{"blankFirstLineSkipped", "\n0;OTHER;x\n1;KARMODINE;x\n1;LOGIN;karl\n", "LOGIN",
                   1, "karl"},
        LookupCase{"numberZeroSkipped", "1;K;x\n0;OTHER;x\n1;K;x\nabc;LOGIN;karl\n", "LOGIN", 0,
                   "karl"},
        // Values run to the line end, without it.
        LookupCase{"emptyValueIsEmpty", "1;K;x\n1;LOGIN;\n", "LOGIN", 1, ""},
        LookupCase{"lastLineWithoutLineFeed", "1;K;x\n1;LOGIN;karl", "LOGIN", 1, "karl"},
        LookupCase{"crLf", "1;K;x\r\n1;LOGIN;karl\r\n2;K;x\r\n2;PASS;p\r\n", "PASS", 2, "p"},
        LookupCase{"carriageReturnInsideKept", "1;K;x\n1;LOGIN;ka\rrl\n", "LOGIN", 1, "ka\rrl"},
        LookupCase{"ctrlZEndsFile", "1;K;x\n1;LOGIN;karl\n\x1a\n2;K;x\n2;PASS;p\n", "PASS", 0, ""},
        LookupCase{"oddLineNotExamined", "1;K;x\n1;LOGIN;karl\n2;PASS;p\n", "PASS", 0, ""},
        LookupCase{"keyInFirstLineNotTaken", "1;PASS;p\n1;LOGIN;karl\n", "PASS", 0, ""},
        LookupCase{"numberWithBlanksAndSign", "1;K;x\n  +7xyz;LOGIN;karl\n", "LOGIN", 7, "karl"},
        LookupCase{"oneSeparatorHasNoKey", "1;K;x\n1;LOGIN\n", "LOGIN", 0, ""},
        // Long lines are read whole and keep the pairing.
        LookupCase{"longFirstLine", "1;K;" + std::string(500, 'x') + "\n1;LOGIN;karl\n", "LOGIN", 1,
                   "karl"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CredentialLookup, LongValueIsKeptWhole) {
  const std::string value(5000, 'v');
  EXPECT_EQ(FindCredential("1;K;x\n1;LOGIN;" + value + "\n", "", "LOGIN", 0).value, value);
}

TEST(CredentialLookup, SectionAndNumberMatchWhenWanted) {
  const std::string content = "1;A;x\n1;LOGIN;karl\n2;B;x\n2;PASS;p\n";
  EXPECT_EQ(FindCredential(content, "B", "", 0).value, "p");
  EXPECT_EQ(FindCredential(content, "", "", 2).value, "p");
  EXPECT_EQ(FindCredential(content, "B", "", 0).section, "B");
  // Nothing wanted matches nothing.
  EXPECT_EQ(FindCredential(content, "", "", 0).value, "");
}

TEST(CredentialLookup, MissingOrUnreadableFileGivesEmptyRecord) {
  CredentialRecord record = ReadCredential("", "LOGIN", 0, "/nonexistent/credentials");
  EXPECT_EQ(record.number, 0);
  EXPECT_EQ(record.value, "");
  // A directory is a path that exists but yields no text.
  EXPECT_EQ(ReadCredential("", "LOGIN", 0, "/").value, "");
}

TEST(RecordNumber, ConvertsLikeTheRuntime) {
  EXPECT_EQ(RecordNumber("42"), 42);
  // Leading blanks are skipped and digits are read up to the first other character; a number
  // beyond 32 bits stops at the nearest limit.
  EXPECT_EQ(RecordNumber(" \t-12abc"), -12);
  EXPECT_EQ(RecordNumber(""), 0);
  EXPECT_EQ(RecordNumber("x1"), 0);
  EXPECT_EQ(RecordNumber("99999999999"), 2147483647);
  EXPECT_EQ(RecordNumber("-99999999999"), -2147483647 - 1);
}

}  // namespace
}  // namespace seltobat
