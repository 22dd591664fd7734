/*
 * Checks how a section of a query definition becomes a RunState: the joined SQL statement, the
 * field lists, the code page settings and the timeouts. Most tests go through the fixture's Load,
 * which writes a temporary INI file, runs GetIniValuesFrom on it and keeps the console output next
 * to the filled state. Result 0 means a statement was read, 3 that there is none, and 11 that a
 * timeout is refused. Code page folding by the file itself is tested on a parsed text without a
 * file, and QueryFilePath on plain strings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "query/get_ini_values.h"

namespace seltobat {
namespace {

// state_ outlives a single Load, so tests that loop over cases assign a fresh RunState where a
// value left from the previous case could hide a wrong result.
class GetIniValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    path_ = (std::filesystem::temp_directory_path() /
             ("seltobat-ini-" + std::to_string(::getpid()) + ".INI"))
                .string();
  }
  void TearDown() override { std::remove(path_.c_str()); }

  int Load(const std::string& content, const std::string& section = "Q", int debug = 0) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps line ends and bytes above 127 as the test wrote
    // them.
    std::ofstream(path_, std::ios::binary) << content;
    state_.DebugMode = debug;
    // Capturing starts right before the call and ends right after it, so output_ holds the text of
    // this one run.
    testing::internal::CaptureStdout();
    int result = GetIniValuesFrom(state_, section, path_);
    output_ = testing::internal::GetCapturedStdout();
    return result;
  }

  std::string path_;
  RunState state_;
  std::string output_;
};

TEST_F(GetIniValuesTest, JoinsStatementLinesWithBlanks) {
  ASSERT_EQ(Load("[Q]\nSQL001=SELECT A\nSQL002=FROM T\n", "Q", 1), 0);
  EXPECT_EQ(state_.SqlStatement, " SELECT A FROM T ");
  // One blank leads and one follows each line: 1 + 8 + 1 + 6 + 1 = 17.
  EXPECT_EQ(state_.SqlStatement.size(), 17u);
  EXPECT_EQ(output_,
            "Str GetIniValues\n"
            "  >>>>> SQL-Statemant <<<<<\n"
            "  ' SELECT A FROM T '\n"
            "  LOGINTIMEOUT = '15'\n"
            "  TIMEOUT      = '0'\n"
            "End GetIniValues\n");
}

TEST_F(GetIniValuesTest, StatementEndsAtFirstEmptyLine) {
  // SQL003 is absent, so the search stops there and SQL004 is not reached; an index present but
  // empty, as in the next load, ends the statement in the same way.
  ASSERT_EQ(Load("[Q]\nSQL001=A\nSQL002=B\nSQL004=D\n"), 0);
  EXPECT_EQ(state_.SqlStatement, " A B ");
  ASSERT_EQ(Load("[Q]\nSQL001=A\nSQL002=\nSQL003=C\n"), 0);
  EXPECT_EQ(state_.SqlStatement, " A ");
}

// Silent but for the trace, which names a missing section or file.
TEST_F(GetIniValuesTest, NoStatementGives3AndOnlyTheEntryLine) {
  const std::string missing = "  Abschnitt fehlt: [Q] in '" + path_ + "'\n";
  struct Case {
    const char* content;
    std::string trace;  // after the entry line
  } cases[] = {
      {"[Q]\nSQL002=B\nFELD01=X\n", ""},
      {"[Other]\nSQL001=A\n", missing},
      {"", missing},
      {"[Q]\nSQL001=\n", ""},
      {"[ q ]\n", ""},
  };
  // The last case finds its section in spite of the blanks and the lower case in the brackets, so
  // its trace has no line about a missing section.
  for (const Case& c : cases) {
    RunState fresh;
    state_ = fresh;
    EXPECT_EQ(Load(c.content, "Q", 1), 3) << c.content;
    EXPECT_EQ(output_, "Str GetIniValues\n" + c.trace) << c.content;
    EXPECT_TRUE(state_.FieldNames.empty());
  }
  state_.DebugMode = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetIniValuesFrom(state_, "Q", "/nonexistent/seltobat.X.INI"), 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Str GetIniValues\n  Abfragedefinition fehlt: '/nonexistent/seltobat.X.INI'\n");
}

TEST_F(GetIniValuesTest, FieldListsUpperCasedAndIndependent) {
  ASSERT_EQ(Load("[q]\nsql001=select 1\nfeld01=name\nFELD02=M\xe4nner\nFTYP01=c\nFLEN01=10\n"
                 "CODEPAGE=1252\n"),
            0);
  EXPECT_EQ(state_.FieldNames, (StringList{"NAME", "M\xe4NNER"}));
  EXPECT_EQ(state_.FieldTypes, StringList{"C"});
  EXPECT_TRUE(state_.FieldLengths.size() == 1);
  EXPECT_EQ(output_, "");
}

// FELD names fold per character of the section's CODEPAGE where the system
// names no code page for the file (the Linux build): a second byte stays,
// and where the code page is not known nothing from the first byte above 127.
TEST_F(GetIniValuesTest, FieldNamesFoldPerCharacterOfTheSectionsCodePage) {
  struct Case {
    const char* codePage;  // the section's CODEPAGE; empty: none
    std::string name;
    std::string upper;
  } cases[] = {
      {"932", "\x83\x61x", "\x83\x61X"},
      {"936", "\x81\x61x", "\x81\x61X"},
      {"949", "\x81\x61x", "\x81\x61X"},
      {"950", "\xa4\x61x", "\xa4\x61X"},
      {"1252", "\xe4x", "\xe4X"},
      {"", "x\x83\x61x", "X\x83\x61x"},
      {"10001", "x\x83\x61x", "X\x83\x61x"},
      {"0932x", "x\x83\x61x", "X\x83\x61x"},
      {"", "kd_name", "KD_NAME"},
  };
  // 0x61 is the letter a on its own. After a lead byte of 932, 936, 949 or 950 it is the second
  // half of a character and must stay, while the x behind it folds. With no usable code page the x
  // before 0x83 folds and the one after it does not.
  for (const Case& c : cases) {
    state_ = RunState{};
    ASSERT_EQ(Load("[Q]\nSQL001=select 1\nFELD01=" + c.name +
                   "\nFTYP01=c\nFLEN01=1\nCODEPAGE=" + c.codePage + "\n"),
              0);
    EXPECT_EQ(state_.FieldNames, StringList{c.upper}) << c.codePage << " " << c.name;
    EXPECT_EQ(state_.FieldTypes, StringList{"C"});
  }
}

// Where the system reads the file in a code page of its own (Windows' ANSI
// code page), names fold in that one, whatever CODEPAGE says.
TEST(ReadQuerySection, NamesFoldInTheFilesCodePage) {
  // The two section names differ only in their second byte, 0x41 against 0x61. Folding byte by
  // byte would make them equal and return select 1, and folding by the section's 1252 would turn
  // the 0x61 in the field name into 0x41.
  const IniFile ini = IniFile::Parse(
      "[\x83\x41]\nSQL001=select 1\n[\x83\x61]\nSQL001=select 2\nFELD01=\x83\x61x\n"
      "CODEPAGE=1252\n",
      932);
  RunState state;
  std::string problem;
  ASSERT_EQ(ReadQuerySection(state, ini, "\x83\x61", problem), 0);
  EXPECT_EQ(state.SqlStatement, " select 2 ");
  EXPECT_EQ(state.FieldNames, StringList{"\x83\x61X"});
}

// The code page the batch file is read in: the section's own, or none.
TEST_F(GetIniValuesTest, CodePageOfTheSection) {
  // The key is found in lower case, and the blanks around its value are dropped. The CODEPAGE of
  // [R] must not leak into [Q].
  ASSERT_EQ(Load("[Q]\nSQL001=select 1\ncodepage = 932 \n[R]\nSQL001=x\nCODEPAGE=850\n"), 0);
  EXPECT_EQ(state_.CodePage, "932");
  ASSERT_EQ(Load("[Q]\nSQL001=select 1\n[R]\nCODEPAGE=850\n"), 0);
  EXPECT_EQ(state_.CodePage, "");
}

// Where no console says how cmd reads the file (Linux), CODEPAGE asks for
// the values as Unicode; UNICODE=0 keeps the driver's bytes.
TEST_F(GetIniValuesTest, CodePageAsksForUnicodeWhereItIsRead) {
  if (ConsoleCodePage() != 0) GTEST_SKIP() << "a console names the code page";
  struct Case {
    const char* settings;
    bool unicode;
    // True when CODEPAGE alone brought Unicode about; an explicit UNICODE, whether 0 or 1, leaves
    // it false.
    bool byCodePage;
  } cases[] = {
      {"", false, false},
      {"CODEPAGE=850\n", true, true},
      {"CODEPAGE=850\nUNICODE=0\n", false, false},
      {"CODEPAGE=850\nUNICODE=1\n", true, false},
      {"UNICODE=1\n", true, false},
  };
  for (const Case& c : cases) {
    state_ = RunState();
    ASSERT_EQ(Load(std::string("[Q]\nSQL001=select 1\n") + c.settings), 0) << c.settings;
    EXPECT_EQ(state_.Unicode, c.unicode) << c.settings;
    EXPECT_EQ(state_.UnicodeByCodePage, c.byCodePage) << c.settings;
  }
}

TEST_F(GetIniValuesTest, IndexesArePaddedToTheirWidth) {
  std::string content = "[Q]\n";
  // Statement indexes have three digits and field indexes two, so running to 100 and to 10 crosses
  // the places where the padding shrinks: SQL099 to SQL100, FELD09 to FELD10.
  for (int i = 1; i <= 100; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "SQL%03d=L%d\n", i, i);
    content += line;
  }
  for (int i = 1; i <= 10; ++i)
    content += "FELD" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=F" +
               std::to_string(i) + "\n";
  ASSERT_EQ(Load(content), 0);
  EXPECT_TRUE(state_.SqlStatement.ends_with(" L99 L100 "));
  EXPECT_EQ(state_.FieldNames.size(), 10u);
  EXPECT_EQ(state_.FieldNames[9], "F10");
}

TEST_F(GetIniValuesTest, ListsStillGoingAtTheirLastIndexEndThere) {
  std::string content = "[Q]\n";
  for (int i = 1; i <= 999; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "SQL%03d=x\n", i);
    content += line;
  }
  for (int i = 1; i <= 99; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "FELD%02d=f\nFTYP%02d=t\nFLEN%02d=1\n", i, i, i);
    content += line;
  }
  ASSERT_EQ(Load(content), 0);
  // Each of the 999 lines adds its x and a blank, and one blank leads, which makes 1999.
  EXPECT_EQ(state_.SqlStatement.size(), 999u * 2 + 1);
  EXPECT_EQ(state_.FieldNames.size(), 99u);
  EXPECT_EQ(state_.FieldTypes.size(), 99u);
  EXPECT_EQ(state_.FieldLengths.size(), 99u);
}

TEST_F(GetIniValuesTest, QuotedPlaceholderLineLosesItsQuotes) {
  // Quotes around a whole value are taken off; in the next test the line merely ends in a quote,
  // and there both quotes stay.
  ASSERT_EQ(Load("[Q]\nSQL001=SELECT * FROM T WHERE K =\nSQL002='$parm01'\n"), 0);
  EXPECT_EQ(state_.SqlStatement, " SELECT * FROM T WHERE K = $parm01 ");
}

TEST_F(GetIniValuesTest, LongStatementLineIsReadWhole) {
  const std::string line = "SELECT '" + std::string(2990, 'x') + "'";
  ASSERT_EQ(Load("[Q]\nSQL001=" + line + "\n"), 0);
  EXPECT_EQ(state_.SqlStatement, " " + line + " ");
}

// TIMEOUT in the query's section, LOGINTIMEOUT in [VERBINDUNG]: whole
// seconds up to a day; absent or empty keeps the default.
TEST_F(GetIniValuesTest, TimeoutsAreWholeSecondsUpToADay) {
  struct Case {
    const char* lines;
    std::int32_t login;
    std::int32_t statement;
  } cases[] = {
      {"", 15, 0},
      {"TIMEOUT=\n", 15, 0},
      {"TIMEOUT=0\n", 15, 0},
      {"TIMEOUT=2\n", 15, 2},
      {"timeout = 0007 \n", 15, 7},
      {"TIMEOUT=86400\n", 15, 86400},
      {"TIMEOUT=\"30\"\n", 15, 30},
      {"[VERBINDUNG]\nLOGINTIMEOUT=3\n", 3, 0},
      {"TIMEOUT=1\n[verbindung]\nLoginTimeout=86400\n", 86400, 1},
      {"[OTHER]\nTIMEOUT=9\nLOGINTIMEOUT=9\n", 15, 0},
  };
  for (const Case& c : cases) {
    state_ = RunState{};
    // The lines land behind [Q], so a key without a header of its own belongs to the query's
    // section. The same keys under [OTHER] leave both defaults in place.
    ASSERT_EQ(Load(std::string("[Q]\nSQL001=SELECT 1\n") + c.lines), 0) << c.lines;
    EXPECT_EQ(state_.LoginTimeout, c.login) << c.lines;
    EXPECT_EQ(state_.StatementTimeout, c.statement) << c.lines;
    EXPECT_EQ(output_, "") << c.lines;
  }
}

TEST_F(GetIniValuesTest, TimeoutThatIsNoWholeNumberInRangeGives11WithItsReason) {
  // A plus sign is refused here, although WholeNumber takes one. Debug mode is off in these loads,
  // so the message appears without the trace.
  for (const char* value :
       {"-1", "+2", "2.5", "1e3", "86401", "99999999999999", "abc", "2 s", "0x10", "\xb2"}) {
    state_ = RunState{};
    EXPECT_EQ(Load(std::string("[Q]\nSQL001=SELECT 1\nTIMEOUT=") + value + "\n"), 11) << value;
    EXPECT_EQ(output_, std::string("Fehler in der Abfragedefinition\nAbschnitt [Q]: TIMEOUT = '") +
                           value + "' ist keine ganze Zahl von 0 bis 86400 (Sekunden)\n\n");
  }
  // A login without bound would let a run wait for ever: 0 is refused.
  for (const char* value : {"0", "00", "86401", "15s"}) {
    state_ = RunState{};
    // The login section stands before the query's here and after it in the accepted cases, so
    // their order in the file does not matter.
    EXPECT_EQ(Load(std::string("[VERBINDUNG]\nLOGINTIMEOUT=") + value + "\n[Q]\nSQL001=A\n"), 11)
        << value;
    EXPECT_EQ(output_, std::string("Fehler in der Abfragedefinition\nAbschnitt [VERBINDUNG]: "
                                   "LOGINTIMEOUT = '") +
                           value + "' ist keine ganze Zahl von 1 bis 86400 (Sekunden)\n\n");
  }
}

// Only a dot after the last path separator starts an extension: the one in BIN.D belongs to the
// directory and stays, and a name without a dot gets the new ending appended.
TEST(QueryFilePath, ReplacesTheExtension) {
  struct Case {
    const char* exe;
    const char* expected;
  } cases[] = {
      {"C:\\BIN\\SELTOBAT.EXE", "C:\\BIN\\SELTOBAT.XYZ.INI"},
      {"C:\\BIN\\SELTOBAT", "C:\\BIN\\SELTOBAT.XYZ.INI"},
      {"C:\\BIN.D\\SELTOBAT", "C:\\BIN.D\\SELTOBAT.XYZ.INI"},
      {"/opt/bin.d/seltobat", "/opt/bin.d/seltobat.XYZ.INI"},
      {"/opt/bin/seltobat.exe", "/opt/bin/seltobat.XYZ.INI"},
      {"C:SELTOBAT", "C:SELTOBAT.XYZ.INI"},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryFilePath(c.exe, "XYZ"), c.expected) << c.exe;
}

}  // namespace
}  // namespace seltobat
