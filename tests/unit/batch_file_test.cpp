#include <gtest/gtest.h>

#include <string>

#include "output/batch_encoding.h"
#include "output/write_cmd_file.h"

namespace seltobat {
namespace {

TEST(EncodeBatchText, EscapesWhatCmdWouldReadAsSyntax) {
  struct Case {
    std::string value, encoded;
  } cases[] = {
      {"123", "123"},
      {"", ""},
      {"  two blanks  ", "  two blanks  "},
      {"100%", "100%%"},
      {"%PATH%", "%%PATH%%"},
      {"a&b", "a^&b"},
      {"a|b<c>d", "a^|b^<c^>d"},
      {"^", "^^"},
      {"\"quoted\"", "^\"quoted^\""},
      {"!x!", "!x!"},
      {"=", "="},
      {"line1\r\nline2\n", "line1  line2 "},
      {"abc\x1a"
       "echo X",
       "abc echo X"},
      {"\x1a\x1a%\x1a", "  %% "},
      {std::string("cut\0here", 8), "cut"},
      {"\xe4\xf6\xfc", "\xe4\xf6\xfc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeBatchText(c.value), c.encoded) << c.value;
    EXPECT_EQ(EncodedBatchLength(c.value), c.encoded.size()) << c.value;
  }
}

TEST(BatchFileContent, EchoOffThenOneSetLinePerField) {
  EXPECT_EQ(BatchFileContent({}, {}), "@echo off\r\n");
  EXPECT_EQ(BatchFileContent({"KDNR", "ORT"}, {"123", "Bonn"}),
            "@echo off\r\nset KDNR=123\r\nset ORT=Bonn\r\n");
  EXPECT_EQ(BatchFileContent({"A", "B"}, {"x", ""}), "@echo off\r\nset A=x\r\nset B=\r\n");
  EXPECT_EQ(BatchFileContent({"A&B"}, {"v"}), "@echo off\r\nset A^&B=v\r\n");
  // cmd would end the line at a Ctrl-Z in a name as well.
  EXPECT_EQ(BatchFileContent({"A\x1a"
                              "B"},
                             {"v"}),
            "@echo off\r\nset A B=v\r\n");
}

TEST(BatchFileContent, LinesUpToTheInterpreterLimitAreWrittenWhole) {
  const std::string name = "V";
  const std::string fits(kMaxBatchLine - 6, 'x');  // "set V=" + value
  EXPECT_EQ(BatchFileContent({name}, {fits}), "@echo off\r\nset V=" + fits + "\r\n");
  try {
    BatchFileContent({"A", name}, {"ok", fits + "x"});
    FAIL() << "an over-long line was accepted";
  } catch (const BatchLineError& error) {
    EXPECT_EQ(error.status(), 11);
    EXPECT_EQ(std::string(error.what()),
              "Feld 2 (V): die Zeile waere 8192 Zeichen lang, erlaubt sind 8191");
  }
  // A value that alone is longer than a line may have been read only so far:
  // its line is said to be longer than allowed, without a length.
  try {
    BatchFileContent({name}, {std::string(kMaxBatchLine + 1, 'x')});
    FAIL() << "an over-long value was accepted";
  } catch (const BatchLineError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Feld 1 (V): die Zeile waere mehr als 8191 Zeichen lang, erlaubt sind 8191");
  }
  // A zero byte ends the value, whatever follows it.
  EXPECT_EQ(BatchFileContent({name}, {"ab" + std::string(1, '\0') + std::string(9000, 'x')}),
            "@echo off\r\nset V=ab\r\n");
  // The limit counts the encoded line: 4096 percent signs take 8192 characters.
  EXPECT_THROW(BatchFileContent({name}, {std::string(4093, '%')}), BatchLineError);
}

TEST(BatchFileContent, NamesThatSetCannotTakeAreRefused) {
  for (const char* name : {"A=B", "\"A", "=", "/A", "/P X"}) {
    EXPECT_THROW(BatchFileContent({name}, {"v"}), BatchLineError) << name;
  }
  EXPECT_NO_THROW(BatchFileContent({"A\"B"}, {"v"}));
}

}  // namespace
}  // namespace seltobat
