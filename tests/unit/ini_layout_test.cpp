// What the tool passes over in a query definition file, as the check reports it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/ini_layout.h"

namespace seltobat {
namespace {

struct LayoutCase {
  const char* label;
  std::string content;
  // Compared as a whole: number, order, kind and exact wording of the findings all count.
  std::vector<Finding> findings;  // for section S
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, FindsWhatIsNeverRead) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(LayoutFindings(IniFile::Lines(c.content), "S"), c.findings);
}

// In emptyLineIsAGap SQL002 has no value, so the message names SQL010, the next key present, as
// the first one never read. A repeated key is quoted in its second spelling, hence sql001. In
// sectionTwice the SQL003 under [s] brings no gap message, because only the first section's
// numbering is examined. Line numbers start at 1 and include comments and blank lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"clean", "[S]\nSQL001=a\nSQL002=b\nFELD01=X\nFELD02=Y\n", {}},
        LayoutCase{"sqlGap",
                   "[S]\nSQL001=a\nSQL003=c\n",
                   {Error("SQL002 fehlt oder ist leer: SQL003 und was folgt wird nie gelesen")}},
        LayoutCase{"emptyLineIsAGap",
                   "[S]\nSQL001=a\nSQL002=\nSQL010=j\n",
                   {Error("SQL002 fehlt oder ist leer: SQL010 und was folgt wird nie gelesen")}},
        LayoutCase{"noSql001",
                   "[S]\nSQL002=b\n",
                   {Error("SQL001 fehlt oder ist leer: SQL002 und was folgt wird nie gelesen")}},
        LayoutCase{"fieldGap",
                   "[S]\nSQL001=a\nFELD01=X\nFELD03=Z\n",
                   {Error("FELD02 fehlt oder ist leer: FELD03 und was folgt wird nie gelesen")}},
        LayoutCase{"keyTwice",
                   "[S]\nSQL001=a\nsql001=b\n",
                   {Note("sql001 steht zweimal (Zeilen 2 und 3): es gilt die erste")}},
        LayoutCase{"sectionTwice",
                   "[S]\nSQL001=a\n[T]\nSQL001=t\n[s]\nSQL001=b\nSQL003=c\n",
                   {Note("die Sektion steht noch einmal in Zeile 5: es gilt die erste, was dort "
                         "steht wird nie gelesen")}},
        LayoutCase{"otherSectionsApart", "[T]\nSQL001=a\nSQL001=b\n[S]\nSQL001=a\n", {}},
        LayoutCase{"commentsAndBlanksCountAsLines",
                   "; c\n\n[S]\n  SQL001 = a\nSQL001=b\n",
                   {Note("SQL001 steht zweimal (Zeilen 4 und 5): es gilt die erste")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Layout, SectionsInFileOrderOnceEach) {
  // K=v precedes any header and yields no name, [B] repeats [b], and the blanks inside [ c ] are
  // trimmed.
  EXPECT_EQ(SectionNames(IniFile::Lines("K=v\n[b]\n[A]\nK=1\n[B]\n[ c ]\n")),
            (std::vector<std::string>{"b", "A", "c"}));
}

}  // namespace
}  // namespace seltobat
