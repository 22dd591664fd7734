#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/batch_encoding.h"
#include "output/reader_code_page.h"
#include "output/write_cmd_file.h"

namespace seltobat {
namespace {

const BatchCodePage kLatin = *BatchCodePage::Known(1252);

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
    // The same in single-byte code pages and in UTF-8.
    for (const BatchCodePage& codePage :
         {kLatin, *BatchCodePage::Known(65001), *BatchCodePage::Known(850)}) {
      EXPECT_EQ(EncodeBatchText(c.value, codePage), c.encoded) << c.value;
      EXPECT_EQ(EncodedBatchLength(c.value, codePage), c.encoded.size()) << c.value;
    }
  }
}

TEST(BatchFileContent, EchoOffThenOneSetLinePerField) {
  EXPECT_EQ(BatchFileContent({}, {}, kLatin), "@echo off\r\n");
  EXPECT_EQ(BatchFileContent({"KDNR", "ORT"}, {"123", "Bonn"}, kLatin),
            "@echo off\r\nset KDNR=123\r\nset ORT=Bonn\r\n");
  EXPECT_EQ(BatchFileContent({"A", "B"}, {"x", ""}, kLatin), "@echo off\r\nset A=x\r\nset B=\r\n");
  EXPECT_EQ(BatchFileContent({"A&B"}, {"v"}, kLatin), "@echo off\r\nset A^&B=v\r\n");
  // cmd would end the line at a Ctrl-Z in a name as well.
  EXPECT_EQ(BatchFileContent({"A\x1a"
                              "B"},
                             {"v"}, kLatin),
            "@echo off\r\nset A B=v\r\n");
}

TEST(BatchFileContent, LinesUpToTheInterpreterLimitAreWrittenWhole) {
  const std::string name = "V";
  const std::string fits(kMaxBatchLine - 6, 'x');  // "set V=" + value
  EXPECT_EQ(BatchFileContent({name}, {fits}, kLatin), "@echo off\r\nset V=" + fits + "\r\n");
  try {
    BatchFileContent({"A", name}, {"ok", fits + "x"}, kLatin);
    FAIL() << "an over-long line was accepted";
  } catch (const BatchLineError& error) {
    EXPECT_EQ(error.status(), 11);
    EXPECT_EQ(std::string(error.what()),
              "Feld 2 (V): die Zeile waere 8192 Zeichen lang, erlaubt sind 8191");
  }
  // A value that alone is longer than a line may have been read only so far:
  // its line is said to be longer than allowed, without a length.
  try {
    BatchFileContent({name}, {std::string(kMaxBatchLine + 1, 'x')}, kLatin);
    FAIL() << "an over-long value was accepted";
  } catch (const BatchLineError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Feld 1 (V): die Zeile waere mehr als 8191 Zeichen lang, erlaubt sind 8191");
  }
  // A zero byte ends the value, whatever follows it.
  EXPECT_EQ(
      BatchFileContent({name}, {"ab" + std::string(1, '\0') + std::string(9000, 'x')}, kLatin),
      "@echo off\r\nset V=ab\r\n");
  // The limit counts the encoded line: 4096 percent signs take 8192 characters.
  EXPECT_THROW(BatchFileContent({name}, {std::string(4093, '%')}, kLatin), BatchLineError);
}

TEST(BatchFileContent, NamesThatSetCannotTakeAreRefused) {
  // set skips blanks, tabs and , ; = before it looks for a switch or a quote.
  for (const char* name :
       {"A=B", "\"A", "=", "/A", "/P X", " /A X", "\t/P", ",/A", ";\"A", "  \"A", " , ;\t/?"}) {
    EXPECT_THROW(BatchFileContent({name}, {"v"}, kLatin), BatchLineError) << name;
  }
  EXPECT_NO_THROW(BatchFileContent({"A\"B"}, {"v"}, kLatin));
  EXPECT_NO_THROW(BatchFileContent({"A/B"}, {"v"}, kLatin));
  EXPECT_EQ(BatchFileContent({" A"}, {"v"}, kLatin), "@echo off\r\nset  A=v\r\n");
}

// The double-byte code pages: a character goes into the file whole, so a
// caret or "|" that is its second byte stays part of it and no caret is put
// inside it; a lead byte without a valid second byte cannot be written.
TEST(BatchCodePage, DoubleByteCharactersAreWholeOrRefused) {
  struct Case {
    unsigned codePage;
    char lead;                // a lead byte of the code page
    std::string_view second;  // which of cmd's special characters are valid second bytes
  } cases[] = {
      {932, '\x81', "^|"}, {936, '\x81', "^|"},    {949, '\x81', ""},
      {950, '\x81', "^|"}, {1361, '\x84', "^|<>"}, {54936, '\x81', "^|"},
  };
  const std::string specials("%^&|<>\"\r\n\x1a\0", 11);
  for (const Case& c : cases) {
    const BatchCodePage codePage = *BatchCodePage::Known(c.codePage);
    for (char special : specials) {
      const std::string value = std::string("a") + c.lead + special + "b";
      if (c.second.find(special) != std::string_view::npos) {
        EXPECT_EQ(FindBrokenCharacter(value, codePage), std::string::npos) << c.codePage;
        EXPECT_EQ(EncodeBatchText(value, codePage), value) << c.codePage << " " << special;
        EXPECT_EQ(EncodedBatchLength(value, codePage), value.size()) << c.codePage;
      } else {
        EXPECT_EQ(FindBrokenCharacter(value, codePage), 1u) << c.codePage << " " << int(special);
      }
    }
    // A lone lead byte at the end, before CR LF, before a blank, after a whole character.
    for (const std::string& value : {std::string("x") + c.lead, std::string("x") + c.lead + "\r\n",
                                     std::string("x") + c.lead + " y"}) {
      EXPECT_EQ(FindBrokenCharacter(value, codePage), 1u) << c.codePage;
    }
    const std::string whole = std::string(1, c.lead) + "\xa1" + c.lead;
    EXPECT_EQ(FindBrokenCharacter(whole, codePage), 2u) << c.codePage;
    // Plain text and specials outside characters are written as ever.
    EXPECT_EQ(EncodeBatchText("100% & \"x\"", codePage), "100%% ^& ^\"x^\"");
  }
  // GB18030's four-byte characters: lead, digit, lead, digit.
  const BatchCodePage gb18030 = *BatchCodePage::Known(54936);
  EXPECT_EQ(EncodeBatchText("\x81\x30\x81\x30&", gb18030), "\x81\x30\x81\x30^&");
  for (const char* broken : {"\x81\x30", "\x81\x30\x81", "\x81\x30\x41\x30", "\x81\x30\x81|"}) {
    EXPECT_EQ(FindBrokenCharacter(broken, gb18030), 0u) << broken;
  }
  // Real text: the second byte of "ソ" in Shift_JIS is a backslash, of "ポ" a "|".
  const BatchCodePage shiftJis = *BatchCodePage::Known(932);
  EXPECT_EQ(EncodeBatchText("\x83\x5c&\x83\x7c", shiftJis), "\x83\x5c^&\x83\x7c");
  // Single-byte katakana (A1-DF) are no lead bytes in 932.
  EXPECT_EQ(EncodeBatchText("\xb1&", shiftJis), "\xb1^&");
}

TEST(BatchCodePage, RefusalNamesTheFieldAndTheByte) {
  const BatchCodePage shiftJis = *BatchCodePage::Known(932);
  try {
    BatchFileContent({"A", "KD_NAME"}, {"ok", "Meier \x81& echo X"}, shiftJis);
    FAIL();
  } catch (const BatchLineError& error) {
    EXPECT_EQ(error.status(), 11);
    EXPECT_EQ(std::string(error.what()),
              "Feld 2 (KD_NAME): das Byte 0x81 im Wert an Stelle 7 beginnt in der Codepage 932 "
              "ein Zeichen ohne gueltiges zweites Byte");
  }
  EXPECT_THROW(BatchFileContent({"N\x81"}, {"v"}, shiftJis), BatchLineError);
}

// An unknown reader: a byte above 127 must be followed by a byte that is
// written as it is, so that no code page can join it with a caret, a percent
// sign or the line end.
TEST(BatchCodePage, UnknownReaderTakesOnlyWhatReadsTheSameEverywhere) {
  const BatchCodePage any = BatchCodePage::Any();
  for (const char* value : {"M\xfcller",
                            "Stra\xdf"
                            "e 5",
                            "\xc5\x91x", "\x81 & x", "plain"}) {
    EXPECT_EQ(FindBrokenCharacter(value, any), std::string::npos) << value;
  }
  struct Case {
    const char* value;
    size_t at;
  } refused[] = {{"Caf\xe9", 3}, {"\xe9&x", 0},    {"a\x81^", 1},
                 {"\x81%x", 0},  {"x\x81\r\n", 1}, {"\x81\x81\x81\"", 2}};
  for (const Case& c : refused) EXPECT_EQ(FindBrokenCharacter(c.value, any), c.at) << c.value;
  try {
    BatchFileContent({"ORT"}, {"Caf\xe9"}, any);
    FAIL();
  } catch (const BatchLineError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Feld 1 (ORT): das Byte 0xE9 im Wert an Stelle 4 steht am Ende oder vor einem "
              "Sonderzeichen; cmd verbindet es in Codepages mit Doppelbyte-Zeichen mit dem "
              "Folgenden (die Codepage des Lesers mit CODEPAGE= im Abschnitt angeben)");
  }
}

// UTF-8 text in an unknown reader's code page: the message counts characters,
// shows the one refused, and names the ways out.
TEST(BatchCodePage, UnknownReaderNamesTheUtf8CharacterAndTheWaysOut) {
  const std::string ways =
      " steht am Ende oder vor einem Sonderzeichen; cmd verbindet seine Bytes in Codepages mit "
      "Doppelbyte-Zeichen mit dem Folgenden (die Codepage des Lesers mit CODEPAGE= und "
      "UNICODE=1 im Abschnitt angeben, oder CODEPAGE=65001, wenn der Job chcp 65001 ausfuehrt)";
  struct Case {
    std::string name, value, message;
  } cases[] = {
      {"ORT", "Caf\xc3\xa9", "Feld 2 (ORT): das Zeichen '\xc3\xa9' im Wert an Stelle 4" + ways},
      {"ORT", "M\xc3\xbcller & S\xc3\xb6hne \xc3\xa4%",
       "Feld 2 (ORT): das Zeichen '\xc3\xa4' im Wert an Stelle 16" + ways},
      {"ORT", "\xf0\x9f\x98\x80^x",
       "Feld 2 (ORT): das Zeichen '\xf0\x9f\x98\x80' im Wert an Stelle 1" + ways},
      {"ORT", "a\xe2\x82\xac\r\n",
       "Feld 2 (ORT): das Zeichen '\xe2\x82\xac' im Wert an Stelle 2" + ways},
      {"ORT", std::string("\xc3\xa9\0x", 4),
       "Feld 2 (ORT): das Zeichen '\xc3\xa9' im Wert an Stelle 1" + ways},
      {"GR\xc3\x96\xc3\x9f", "x",
       "Feld 2 (GR\xc3\x96\xc3\x9f): das Zeichen '\xc3\x9f' im Namen an Stelle 4" + ways},
  };
  for (const Case& c : cases) {
    try {
      BatchFileContent({"A", c.name}, {"x", c.value}, BatchCodePage::Any());
      ADD_FAILURE() << c.value;
    } catch (const BatchLineError& error) {
      EXPECT_EQ(error.status(), 11);
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // What is not UTF-8 keeps the message that counts bytes.
  EXPECT_EQ(NameProblem(0, "N\xc3", BatchCodePage::Any()),
            "Feld 1 (N\xc3): das Byte 0xC3 im Namen an Stelle 2 steht am Ende oder vor einem "
            "Sonderzeichen; cmd verbindet es in Codepages mit Doppelbyte-Zeichen mit dem Folgenden "
            "(die Codepage des Lesers mit CODEPAGE= im Abschnitt angeben)");
  // Umlauts before plain characters read the same in every code page.
  EXPECT_EQ(BatchFileContent({"ORT"}, {"K\xc3\xb6ln"}, BatchCodePage::Any()),
            "@echo off\r\nset ORT=K\xc3\xb6ln\r\n");
}

// A CODEPAGE the tool does not know: the message lists those it knows.
TEST(ReaderCodePage, UnknownCodePageListsTheKnownOnes) {
  const std::vector<unsigned> known = BatchCodePage::KnownNumbers();
  EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
  for (const unsigned number : known) EXPECT_TRUE(BatchCodePage::Known(number)) << number;
  EXPECT_EQ(known.size(), 50u);
  EXPECT_EQ(CodePageProblem("UTF-8"),
            "CODEPAGE=UTF-8: diese Codepage kennt das Programm nicht; die Batchdatei wird nicht "
            "geschrieben (bekannt sind 437, 708, 720, 737, 775, 850, 852, 855, 857, 858, 860, 861, "
            "862, 863, 864, 865, 866, 869, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, "
            "1255, 1256, 1257, 1258, 1361, 10000, 10029, 20866, 21866, 28591, 28592, 28593, 28594, "
            "28595, 28596, 28597, 28598, 28599, 28603, 28605, 54936, 65001; UTF-8 ist 65001)");
  EXPECT_EQ(CodePageProblem("1252"), "");
  EXPECT_EQ(CodePageProblem(""), "");
}

// Without a console to ask, the section's CODEPAGE names the reader's code page.
TEST(ReaderCodePage, TheSectionNamesTheCodePage) {
  struct Case {
    const char* setting;
    unsigned number;  // 0: Any; kNone: refused
  } cases[] = {{"", 0},      {"932", 932},     {"65001", 65001}, {"1252", 1252},
               {"850", 850}, {"54936", 54936}, {"0932", 932}};
  for (const Case& c : cases) {
    RunState state;
    state.CodePage = c.setting;
    EXPECT_EQ(ReaderCodePage(state).number(), c.number) << c.setting;
  }
  for (const char* setting : {"abc", "50220", "1200", "-932", "932 ", "99999999932", "0"}) {
    RunState state;
    state.CodePage = setting;
    EXPECT_THROW(ReaderCodePage(state), BatchLineError) << setting;
  }
}

}  // namespace
}  // namespace seltobat
