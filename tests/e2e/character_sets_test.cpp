// Bytes above 127 as the session's character set reads them, judged by the
// real server through the real driver. A run ends with the key value's row,
// or with 23 and the reason; never 0 with another row, and the earlier batch
// file stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

constexpr char kEarlier[] = "earlier";
constexpr char kTrailReason[] = "in dem das zweite Byte eines Zeichens ein ASCII-Zeichen";

struct Outcome {
  int status = 0;
  std::string bat;  // the value of the one field A; empty: the earlier file stays
  std::string out;  // what the tool printed
};

Outcome RunSection(const std::string& backendName, const std::vector<std::string>& sql,
                   const std::string& key) {
  const Backend backend = TestEnv::Get().Named(backendName);
  Sandbox box;
  box.WriteCredentials(backend);
  box.WriteQueryFile(backend.dbSys, Section("Q", sql, {"A"}));
  box.Write("out.bat", kEarlier);
  const ProcessResult result = box.Run({"Q", "out.bat", "cred.txt", key});
  EXPECT_EQ(result.err, "");
  Outcome outcome{result.status, "", result.out};
  const std::string written = box.Read("out.bat");
  if (written != kEarlier) {
    const std::string head = "@echo off\r\nset A=";
    EXPECT_TRUE(written.starts_with(head) && written.ends_with("\r\n")) << written;
    outcome.bat = written.substr(head.size(), written.size() - head.size() - 2);
  }
  EXPECT_EQ(result.out.find("geheim"), std::string::npos) << result.out;
  return outcome;
}

// MariaDB ends "--" on a blank or a control character of the session's
// character set: 0xA0 is a blank in latin1 and cp1250.
struct SingleByteCase {
  const char* label;
  const char* backend;
  std::vector<std::string> sql;
  std::string key;
  int status;
  std::string bat;
  std::string reason;  // part of the output; empty: no output at all
};

class SingleByteSets : public testing::TestWithParam<SingleByteCase> {};

TEST_P(SingleByteSets, KeyRowOrRefusal) {
  const SingleByteCase& c = GetParam();
  const Outcome outcome = RunSection(c.backend, c.sql, c.key);
  EXPECT_EQ(outcome.status, c.status) << outcome.out;
  EXPECT_EQ(outcome.bat, c.bat);
  if (c.reason.empty()) {
    EXPECT_EQ(outcome.out, "");
  } else {
    EXPECT_NE(outcome.out.find(c.reason), std::string::npos) << outcome.out;
  }
}

const std::vector<std::string> kBlankAfterDashes = {
    "SELECT name FROM customer --\xA0"
    "alle Kunden",
    "WHERE kdnr = $parm01"};
const std::vector<std::string> kKeyAfterDashes = {
    "SELECT name FROM customer WHERE kdnr = 0 --\xA0 OR name = '$parm01'"};
const std::string kLineFeedUnion = "\nUNION SELECT secret FROM login #";

INSTANTIATE_TEST_SUITE_P(
    Sessions, SingleByteSets,
    testing::Values(
        SingleByteCase{"commentLatin1", "maria_latin1", kBlankAfterDashes, "124", 0, "O'Brien", ""},
        SingleByteCase{"commentCp1250", "maria_cp1250", kBlankAfterDashes, "124", 0, "O'Brien", ""},
        SingleByteCase{"noRowLatin1", "maria_latin1", kBlankAfterDashes, "999", 23, "", ""},
        SingleByteCase{"keyInCommentLatin1", "maria_latin1", kKeyAfterDashes, kLineFeedUnion, 23,
                       "", "Kommentar"},
        SingleByteCase{"keyInCommentCp1250", "maria_cp1250", kKeyAfterDashes, kLineFeedUnion, 23,
                       "", "Kommentar"},
        // PostgreSQL reads its client's bytes in the server's encoding: 0xA0
        // is a letter there, and "--" opens a comment before anything.
        SingleByteCase{"commentPgLatin1", "pg_latin1", kBlankAfterDashes, "124", 0, "O'Brien", ""},
        SingleByteCase{"umlautKeyPgLatin1",
                       "pg_latin1",
                       {"SELECT '$parm01' || ' in ' || ort FROM customer WHERE kdnr = 123"},
                       "M\xFC"
                       "ller",
                       0,
                       "M\xFC"
                       "ller in Bonn",
                       ""},
        SingleByteCase{"umlautKeyLatin1",
                       "maria_latin1",
                       {"SELECT CONCAT('$parm01', ' in ', ort) FROM customer WHERE kdnr = 123"},
                       "M\xFC"
                       "ller",
                       0,
                       "M\xFC"
                       "ller in Bonn",
                       ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Character sets in which the second byte of a character can be a backslash,
// a backtick, a bracket or a bar: each place where such a character stands
// before a line end, for a number key and a text key and without a
// placeholder. ASCII statements keep working.
struct TrailCase {
  const char* backend;
  std::vector<std::string> characters;  // whose second bytes are 5C, 60, 5B, 7C
};

class DoubleByteSets : public testing::TestWithParam<TrailCase> {};

// The statement with the character at one place, and the key's line after it.
std::vector<std::vector<std::string>> Placements(const std::string& backend,
                                                 const std::string& ch) {
  const bool pg = backend.starts_with("pg");
  const std::string quoted = pg ? "\"" + ch + "\"" : "`" + ch + "`";
  std::vector<std::vector<std::string>> statements = {
      {"SELECT name FROM customer WHERE name <> 'x" + ch + "' -- Kommentar",
       "OR kdnr = $parm01 ORDER BY kdnr"},
      {"SELECT name AS " + quoted + " FROM customer -- Kommentar", "WHERE kdnr = $parm01"},
      {"SELECT name FROM customer -- Kommentar " + ch, "WHERE kdnr = $parm01"},
  };
  if (pg) {
    statements.push_back({"SELECT name FROM customer WHERE name <> E'x" + ch + "' -- Kommentar",
                          "OR kdnr = $parm01 ORDER BY kdnr"});
    statements.push_back(
        {"SELECT name FROM customer WHERE name <> $" + ch + "$x$" + ch + "$ -- Kommentar",
         "OR kdnr = $parm01 ORDER BY kdnr"});
  }
  return statements;
}

TEST_P(DoubleByteSets, BytesAbove127AreRefusedWithTheReason) {
  const TrailCase& c = GetParam();
  for (const std::string& ch : c.characters) {
    // A number key at every place; a text key where the literal is.
    const std::vector<std::vector<std::string>> placements = Placements(c.backend, ch);
    for (size_t k = 0; k < placements.size(); ++k) {
      const std::vector<std::string>& sql = placements[k];
      for (const std::string key : {"124", "O'Brien"}) {
        if (k > 0 && key != "124") continue;
        const Outcome outcome = RunSection(c.backend, sql, key);
        EXPECT_EQ(outcome.status, 23) << sql[0] << " / " << key << "\n" << outcome.out;
        EXPECT_EQ(outcome.bat, "") << sql[0] << " / " << key;
        EXPECT_NE(outcome.out.find(kTrailReason), std::string::npos) << outcome.out;
      }
    }
    // Without a placeholder too: the tool still decides where the line ends.
    const Outcome noKey = RunSection(
        c.backend,
        {"SELECT name FROM customer WHERE name <> 'x" + ch + "' -- Kommentar", "ORDER BY kdnr"},
        "");
    EXPECT_EQ(noKey.status, 23) << noKey.out;
    EXPECT_NE(noKey.out.find(kTrailReason), std::string::npos) << noKey.out;
    // A key value above 127 in an ASCII statement.
    const Outcome highKey =
        RunSection(c.backend, {"SELECT name FROM customer WHERE name = '$parm01'"}, "x" + ch);
    EXPECT_EQ(highKey.status, 23) << highKey.out;
    EXPECT_NE(highKey.out.find(kTrailReason), std::string::npos) << highKey.out;
  }
  // ASCII reads alike in every character set.
  const std::vector<std::string> lines = {"SELECT name FROM customer -- Kommentar",
                                          "WHERE kdnr = $parm01"};
  const Outcome number = RunSection(c.backend, lines, "124");
  EXPECT_EQ(number.status, 0) << number.out;
  EXPECT_EQ(number.bat, "O'Brien");
  const Outcome text =
      RunSection(c.backend, {"SELECT ort FROM customer WHERE name = '$parm01'"}, "O'Brien");
  EXPECT_EQ(text.status, 0) << text.out;
  EXPECT_EQ(text.bat, "Koeln");
}

// Second bytes 5C, 60, 5B, 7C: Shift_JIS and cp932 (表, 〜, ー, −), GBK
// and Big5 characters of the same shape.
const std::vector<std::string> kShiftJis = {"\x95\x5C", "\x81\x60", "\x81\x5B", "\x81\x7C"};
const std::vector<std::string> kGbk = {"\x81\x5C", "\x81\x60", "\x81\x5B", "\x81\x7C"};
const std::vector<std::string> kBig5 = {"\xA4\x5C", "\xA1\x60", "\xA1\x5B", "\xA1\x7C"};

INSTANTIATE_TEST_SUITE_P(Sessions, DoubleByteSets,
                         testing::Values(TrailCase{"maria_sjis", kShiftJis},
                                         TrailCase{"maria_cp932", kShiftJis},
                                         TrailCase{"maria_gbk", kGbk},
                                         TrailCase{"maria_big5", kBig5},
                                         TrailCase{"pg_sjis", kShiftJis},
                                         TrailCase{"pg_big5", kBig5}, TrailCase{"pg_gbk", kGbk}),
                         [](const auto& info) { return std::string(info.param.backend); });

// seltobat-check reads as the run does: the line comment that 0xA0 ends in
// latin1, and the refusal in Shift_JIS.
TEST(CheckInCharacterSets, ReadsAsTheRunDoes) {
  struct Case {
    const char* backend;
    std::vector<std::string> sql;
    std::string finding;
  } cases[] = {
      {"maria_latin1", kBlankAfterDashes,
       "[Q] Hinweis: SQL001 endet in einem Zeilenkommentar: er endet mit der Zeile, die Zeilen "
       "danach gehoeren zur Anweisung\n"},
      {"maria_sjis",
       {"SELECT name FROM customer -- \x95\x5C", "WHERE kdnr = $parm01"},
       "[Q] Fehler: ein Schluesselwert (Zahl) wird abgewiesen: Die Verbindung sendet im "
       "Zeichensatz 'sjis', in dem das zweite Byte eines Zeichens ein ASCII-Zeichen wie \\ oder "
       "' sein kann"},
  };
  for (const Case& c : cases) {
    const Backend backend = TestEnv::Get().Named(c.backend);
    Sandbox check(std::getenv("SELTOBAT_CHECK_EXE") && *std::getenv("SELTOBAT_CHECK_EXE")
                      ? std::getenv("SELTOBAT_CHECK_EXE")
                      : SELTOBAT_CHECK_EXE);
    check.WriteCredentials(backend);
    check.Write("seltobat." + backend.dbSys + ".INI", Section("Q", c.sql, {"A"}));
    const ProcessResult result = check.Run({"cred.txt"});
    EXPECT_NE(result.out.find(c.finding), std::string::npos) << c.backend << "\n" << result.out;
  }
}

}  // namespace
}  // namespace seltobat::test
