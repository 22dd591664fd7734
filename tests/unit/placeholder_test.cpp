/*
 * Checks InsertKeyValue, which puts a key value in place of the first $parm01 in an SQL statement.
 * It either pastes the value as text or writes a ? and returns the value as a parameter. The
 * choice rests on what the value looks like and on where a scan from the statement's start finds
 * the placeholder: in code, in a literal or in a comment. One table holds all the rules, grouped
 * by topic, and each row fixes the statement text and the parameters together, because one is of
 * no use without the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/placeholder.h"

namespace seltobat {
namespace {

// sql and params have to be changed together: a row either pastes the value and expects no
// parameter, or expects one ? more than the statement had and one parameter for it.
struct KeyCase {
  const char* label;
  // The characters right beside the placeholder matter. In 0-$parm01-1 an empty key would leave
  // 0--1, whose dashes start a comment, so a blank is put between them: 0- -1. After two dashes a
  // blank would itself make the comment in MySQL, so there -1 is pasted directly as 0---1. Rows
  // without a closing blank test a placeholder with nothing after it.
  std::string statement;
  std::string key;
  // When a literal is bound, the ? replaces all of it, quotes included, as a ? inside quotes would
  // be plain text. A prefix glued to the quote goes with it, so N'$parm01' becomes ? and not N?.
  // LIKE'$parm01%' becomes LIKE?, because LIKE is a keyword and no prefix.
  std::string sql;                  // expected
  // For a bound literal this is its whole content as the database would have read it, with doubled
  // quotes made single: '%$parm01%' and O'B give %O'B%. An empty list means the value was pasted,
  // which differs from a list with one empty string, as in emptyAfterDashesBeforeBlank.
  std::vector<std::string> params;  // expected
};

class InsertKeyValueTest : public testing::TestWithParam<KeyCase> {};

TEST_P(InsertKeyValueTest, Inserts) {
  const KeyCase& c = GetParam();
  // The inserted value is not scanned again: a key that is itself $parm01 stays in the statement
  // as it is, and a second placeholder is left alone.
  KeyedStatement result = InsertKeyValue(c.statement, c.key);
  // Compared byte for byte, since the blanks that keep comment marks apart are part of the result.
  EXPECT_EQ(result.sql, c.sql);
  EXPECT_EQ(result.params, c.params);
}

// Text before the placeholder that databases read differently, such as `K` or [K], makes abc a
// parameter although it would otherwise be pasted; the same text after it changes nothing. A
// number is pasted even then, but guarded: '0-$parm01' with -1 gives 0- -1 after a backtick name
// and 0--1 in a certain literal. In apostropheInBracketName the scan opens a literal at the
// apostrophe in K's and closes it at the quote before $parm01. It therefore takes the placeholder
// for code and leaves the quotes around the ?.
INSTANTIATE_TEST_SUITE_P(
    Placeholder, InsertKeyValueTest,
    testing::Values(
        // Which placeholder counts.
        KeyCase{"inLiteral", " WHERE K = '$parm01' ", "123", " WHERE K = '123' ", {}},
        KeyCase{"number", " WHERE K = $parm01 ", "123", " WHERE K = 123 ", {}},
        KeyCase{"otherFirst",
                " A = $parm02 AND B = $parm01 ",
                "1",
                " A = $parm02 AND B = $parm01 ",
                {}},
        KeyCase{"twice", " $parm01 $parm01 ", "7", " 7 $parm01 ", {}},
        KeyCase{"upperCase", " $PARM01 ", "7", " $PARM01 ", {}},
        KeyCase{"shortened", " $parm0 x $parm01", "7", " $parm0 x $parm01", {}},
        KeyCase{"closesStatement", " K = $parm01", "7", " K = 7", {}},
        KeyCase{"none", " SELECT 1 ", "7", " SELECT 1 ", {}},
        KeyCase{"keyHoldsPlaceholder", " K = '$parm01' ", "$parm01", " K = '$parm01' ", {}},
        // Empty and blank key values.
        KeyCase{"emptyOutside", " K = $parm01 ", "", " K =  ", {}},
        KeyCase{"emptyInLiteral", " K = '$parm01' ", "", " K = '' ", {}},
        KeyCase{"blankInLiteral", " K = '$parm01' ", " ", " K = ' ' ", {}},
        KeyCase{"blankOutside", " K = $parm01 ", " ", " K = ? ", {" "}},
        // Numbers that are pasted.
        KeyCase{"signed", " K = $parm01 ", "-12.5", " K = -12.5 ", {}},
        KeyCase{"plusSign", " K = $parm01 ", "+3", " K = +3 ", {}},
        // Anything else outside a literal is bound.
        KeyCase{"word", " K = $parm01 ", "kdnr", " K = ? ", {"kdnr"}},
        KeyCase{"orTrue", " K = $parm01 ", "1 OR 1=1", " K = ? ", {"1 OR 1=1"}},
        KeyCase{"statementEnd", " K = $parm01 ", "1; DROP TABLE T", " K = ? ", {"1; DROP TABLE T"}},
        // Nothing pasted joins with the statement into a comment mark.
        KeyCase{"minusAfterMinus", " K = -$parm01 AND X", "-1", " K = - -1 AND X", {}},
        KeyCase{"emptyBetweenMinus", " K = 0-$parm01-1 AND X", "", " K = 0- -1 AND X", {}},
        KeyCase{"emptyOpensBlock", " K = 1/$parm01*2", "", " K = 1/ *2", {}},
        KeyCase{"emptyClosesBlock", " /* x *$parm01/ K = 1", "", " /* x * / K = 1", {}},
        KeyCase{
            "emptyBeforeExecutableComment", " /*$parm01! x */ K = 1", "", " /* ! x */ K = 1", {}},
        // After "--" a blank would make a comment to MySQL: no blank there, and an
        // empty key value that would join "--" with "- " or " " is bound.
        KeyCase{"numberAfterDashes", " K = 0--$parm01 AND X", "-1", " K = 0---1 AND X", {}},
        KeyCase{
            "emptyAfterDashesBeforeBlank", " K = 0--$parm01 AND X", "", " K = 0--? AND X", {""}},
        KeyCase{
            "emptyAfterDashesBeforeDash", " K = 0--$parm01- AND X", "", " K = 0--?- AND X", {""}},
        KeyCase{"twoPoints", " K = $parm01 ", "1.2.3", " K = ? ", {"1.2.3"}},
        KeyCase{"signOnly", " K = $parm01 ", "-", " K = ? ", {"-"}},
        // Inside a literal: safe values pasted, others make the literal a parameter.
        KeyCase{"literalSafeText", " K = '$parm01' ", "a b;--/*", " K = 'a b;--/*' ", {}},
        KeyCase{"literalQuote", " K = '$parm01' ", "x' OR '1'='1", " K = ? ", {"x' OR '1'='1"}},
        KeyCase{"literalBackslash", " K = '$parm01' ", "a\\", " K = ? ", {"a\\"}},
        KeyCase{"literalAroundText",
                " N LIKE '%$parm01%' AND X = 'y' ",
                "O'B",
                " N LIKE ? AND X = 'y' ",
                {"%O'B%"}},
        KeyCase{
            "literalEscapedQuotes", " N = 'it''s $parm01 ''x''' ", "'", " N = ? ", {"it's ' 'x'"}},
        KeyCase{
            "afterClosedLiteral", " A = 'x' AND K = $parm01 ", "y'", " A = 'x' AND K = ? ", {"y'"}},
        KeyCase{"escapedQuoteBefore",
                " A = 'it''s' AND K = '$parm01' ",
                "q'",
                " A = 'it''s' AND K = ? ",
                {"q'"}},
        KeyCase{"unterminatedLiteral", " K = '$parm01", "'", " K = ?", {"'"}},
        // Quotes in names and comments do not open literals.
        KeyCase{"quotedName",
                " SELECT \"it's\" FROM T WHERE K = $parm01 ",
                "1 OR 1=1",
                " SELECT \"it's\" FROM T WHERE K = ? ",
                {"1 OR 1=1"}},
        KeyCase{"lineComment",
                " -- it's\nSELECT 1 WHERE K = $parm01",
                "a b",
                " -- it's\nSELECT 1 WHERE K = ?",
                {"a b"}},
        KeyCase{"blockComment",
                " /* it's */ WHERE K = $parm01",
                "a b",
                " /* it's */ WHERE K = ?",
                {"a b"}},
        // Where databases read differently, the reading that keeps the key out of code.
        KeyCase{"lineCommentEndsAtLineFeedOnly", " --x\r'$parm01'", "a\nb", " --x\r'?'", {"a\nb"}},
        KeyCase{"nestedBlockComments",
                " /* a /* b */ '$parm01' */",
                "*/ DROP TABLE T; /*",
                " /* a /* b */ '?' */",
                {"*/ DROP TABLE T; /*"}},
        // Before the placeholder, text that some database reads otherwise than
        // this scan: no text is pasted into the literal, the literal is bound.
        KeyCase{"bracketName",
                " SELECT n AS [K] FROM T WHERE K = '$parm01' ",
                "abc",
                " SELECT n AS [K] FROM T WHERE K = ? ",
                {"abc"}},
        KeyCase{"backtickName",
                " SELECT `K` WHERE K = '$parm01' ",
                "abc",
                " SELECT `K` WHERE K = ? ",
                {"abc"}},
        KeyCase{"backslashInLiteral",
                " WHERE N <> 'C:\\' AND K = '$parm01' ",
                "abc",
                " WHERE N <> 'C:\\' AND K = ? ",
                {"abc"}},
        KeyCase{"hashComment",
                " # note\n WHERE K = '$parm01' ",
                "abc",
                " # note\n WHERE K = ? ",
                {"abc"}},
        KeyCase{"dollarQuoted",
                " WHERE N <> $$x$$ AND K = '$parm01' ",
                "abc",
                " WHERE N <> $$x$$ AND K = ? ",
                {"abc"}},
        KeyCase{"prefixedLiteralBefore",
                " WHERE N <> E'x' AND K = '$parm01' ",
                "abc",
                " WHERE N <> E'x' AND K = ? ",
                {"abc"}},
        KeyCase{"dashesWithoutBlank",
                " --x\n WHERE K = '$parm01' ",
                "abc",
                " --x\n WHERE K = ? ",
                {"abc"}},
        KeyCase{"executableComment",
                " /*! x */ WHERE K = '$parm01' ",
                "abc",
                " /*! x */ WHERE K = ? ",
                {"abc"}},
        KeyCase{"mariadbExecutableComment",
                " /*M! x */ WHERE K = '$parm01' ",
                "abc",
                " /*M! x */ WHERE K = ? ",
                {"abc"}},
        KeyCase{"nestedComment",
                " /* a /* b */ */ WHERE K = '$parm01' ",
                "abc",
                " /* a /* b */ */ WHERE K = ? ",
                {"abc"}},
        KeyCase{"carriageReturnInComment",
                " -- a\rb\n WHERE K = '$parm01' ",
                "abc",
                " -- a\rb\n WHERE K = ? ",
                {"abc"}},
        // An apostrophe that this scan takes for a literal's start: the key value
        // is bound where the scan reads code, and the driver has to confirm it.
        KeyCase{"apostropheInBracketName",
                " SELECT [K's] WHERE K = '$parm01' ",
                "abc",
                " SELECT [K's] WHERE K = '?' ",
                {"abc"}},
        // What every database reads alike keeps the key value pasted.
        KeyCase{"dollarInLiteral",
                " WHERE P = '$5' AND K = '$parm01' ",
                "abc",
                " WHERE P = '$5' AND K = 'abc' ",
                {}},
        KeyCase{"bracketInLiteral",
                " WHERE P LIKE '[a]%' AND K = '$parm01' ",
                "abc",
                " WHERE P LIKE '[a]%' AND K = 'abc' ",
                {}},
        KeyCase{"commentWithBlank",
                " -- it's\n WHERE K = '$parm01' ",
                "abc",
                " -- it's\n WHERE K = 'abc' ",
                {}},
        KeyCase{"backtickAfter",
                " WHERE K = '$parm01' AND `x` = 1",
                "abc",
                " WHERE K = 'abc' AND `x` = 1",
                {}},
        // A number reads alike everywhere; the comment-mark guard holds where
        // some database could read the place as code.
        KeyCase{"numberAfterBracket",
                " SELECT [K's] WHERE K = $parm01 ",
                "5",
                " SELECT [K's] WHERE K = 5 ",
                {}},
        KeyCase{"numberInUnsureLiteral",
                " SELECT `x` WHERE K = '0-$parm01' ",
                "-1",
                " SELECT `x` WHERE K = '0- -1' ",
                {}},
        KeyCase{"numberInSureLiteral", " WHERE K = '0-$parm01' ", "-1", " WHERE K = '0--1' ", {}},
        // A prefix glued to the quote belongs to the literal that is bound.
        KeyCase{
            "nationalLiteral", " WHERE N = N'$parm01' ", "O'Brien", " WHERE N = ? ", {"O'Brien"}},
        KeyCase{"charsetLiteral", " WHERE N = _utf8'x$parm01' ", "abc", " WHERE N = ? ", {"xabc"}},
        KeyCase{"unicodeLiteral", " WHERE N = U&'$parm01' ", "abc", " WHERE N = ? ", {"abc"}},
        KeyCase{"escapeLiteral", " WHERE N = e'$parm01' ", "abc", " WHERE N = ? ", {"abc"}},
        KeyCase{"oracleQuote", " WHERE N = q'[$parm01]' ", "O'Brien", " WHERE N = ? ", {"O'Brien"}},
        KeyCase{
            "oracleNationalQuote", " WHERE N = NQ'{x''$parm01}' ", "a", " WHERE N = ? ", {"x''a"}},
        KeyCase{"keywordGlued", " WHERE N LIKE'$parm01%' ", "abc", " WHERE N LIKE? ", {"abc%"}},
        KeyCase{"nameEndingInE", " WHERE Name='$parm01' ", "a'b", " WHERE Name=? ", {"a'b"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace seltobat
