// UNICODE=1: text columns read as Unicode and written in the code page the
// batch file is read in, which the Linux build takes from CODEPAGE. (The
// Windows build takes the console's: tests/windows/unicode_test.cpp.)
#include <string>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class UnicodeText : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (box_.exeName().ends_with(".exe")) {
      GTEST_SKIP() << "the Windows build reads the console's code page";
    }
  }

  // The UTF-8 bytes (hex) as a text of the engine, whatever the connection's
  // character set.
  std::string Text(const std::string& hex) const {
    return Dialect("CAST(X'" + hex + "' AS TEXT)", "", "CONVERT(X'" + hex + "' USING utf8mb4)");
  }

  void Expect(const std::string& select, const std::string& settings, const std::string& line,
              const std::string& error) {
    box_.Write("out.bat", "earlier");
    Define("[Q]\r\nSQL001=SELECT " + select + " AS a\r\nFELD01=A\r\nFTYP01=C\r\nFLEN01=1\r\n" +
           settings);
    const ProcessResult result = Run("Q", "");
    if (error.empty()) {
      EXPECT_EQ(result.status, 0) << settings << result.out;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(box_.Read("out.bat"), "@echo off\r\nset A=" + line + "\r\n") << settings;
    } else {
      EXPECT_EQ(result.status, 11) << settings;
      EXPECT_EQ(result.out, error + "\n\n") << settings;
      EXPECT_EQ(box_.Read("out.bat"), "earlier");
    }
  }
};

const std::string kMueller = "4DC3BC6C6C6572";  // "Müller" in UTF-8
const std::string kBatchError = "Fehler beim Erstellen der Batchdatei\n";

TEST_P(UnicodeText, WrittenInTheSectionsCodePage) {
  if (backend_.name == "pg") GTEST_SKIP() << "the environment's psqlODBC is the ANSI build";
  struct Case {
    std::string hex;
    std::string settings;
    std::string line;   // behind "set A="
    std::string error;  // the report's message; empty: written
  } cases[] = {
      {kMueller, "UNICODE=1\r\nCODEPAGE=1252\r\n", "M\xfcller", ""},
      {kMueller, "UNICODE=1\r\nCODEPAGE=850\r\n", "M\x81ller", ""},
      {kMueller, "UNICODE=1\r\nCODEPAGE=65001\r\n", "M\xc3\xbcller", ""},
      // CODEPAGE alone reads Unicode too; UNICODE=0 keeps the driver's bytes.
      {kMueller, "CODEPAGE=1252\r\n", "M\xfcller", ""},
      {kMueller, "CODEPAGE=850\r\n", "M\x81ller", ""},
      {kMueller, "UNICODE=0\r\nCODEPAGE=1252\r\n", "M\xc3\xbcller", ""},
      {kMueller, "UNICODE=0\r\nCODEPAGE=65001\r\n", "M\xc3\xbcller", ""},
      {"3120E282AC", "CODEPAGE=850\r\n", "",
       kBatchError + "Feld 1 (A): das Zeichen U+20AC gibt es in der Codepage 850 nicht"},
      // "テスト" in Shift_JIS; "ü" is not in it.
      {"E38386E382B9E38388", "UNICODE=1\r\nCODEPAGE=932\r\n", "\x83\x65\x83\x58\x83\x67", ""},
      {kMueller, "UNICODE=1\r\nCODEPAGE=932\r\n", "",
       kBatchError + "Feld 1 (A): das Zeichen U+00FC gibt es in der Codepage 932 nicht"},
      // "1 €": the euro sign is in 1252, not in 850.
      {"3120E282AC", "UNICODE=1\r\nCODEPAGE=1252\r\n", "1 \x80", ""},
      {"3120E282AC", "UNICODE=1\r\nCODEPAGE=850\r\n", "",
       kBatchError + "Feld 1 (A): das Zeichen U+20AC gibt es in der Codepage 850 nicht"},
      // U+0081 is the byte 0x81 that 1252 leaves without a character, as on Windows.
      {"C28178", "UNICODE=1\r\nCODEPAGE=1252\r\n", "\x81x", ""},
      {"78", "UNICODE=1\r\n", "",
       kBatchError + "UNICODE=1 braucht CODEPAGE= im Abschnitt: die Codepage, in der cmd die "
                     "Batchdatei liest (chcp zeigt sie)"},
      {"78", "UNICODE=ja\r\nCODEPAGE=1252\r\n", "",
       "Fehler in der Abfragedefinition\nAbschnitt [Q]: UNICODE = 'ja' ist weder 0 noch 1"},
  };
  for (const Case& c : cases) Expect(Text(c.hex), c.settings, c.line, c.error);
}

// A surrogate without its partner (SQLite keeps the bytes that encode one,
// and its driver hands them out as that UTF-16 unit) is no character.
TEST_P(UnicodeText, LoneSurrogateEnds11) {
  if (backend_.name != "sqlite") GTEST_SKIP() << "only SQLite stores such bytes as text";
  Expect(Text("41EDA0BD42"), "UNICODE=1\r\nCODEPAGE=65001\r\n", "",
         kBatchError +
             "Feld 1 (A): der Wert enthaelt U+D83D, eine halbe UTF-16-Ersatzfolge ohne ihr "
             "Gegenstueck; kein Zeichen, das sich schreiben laesst");
}

// SQLite's text is read as its bytes (its driver's UTF-16 would hide those
// that are not UTF-8, see output_forms_test.cpp), and only as far as a line
// can hold: a cut inside a character at the end is no invalid byte, the value
// is too long.
TEST_P(UnicodeText, ValueCutInsideACharacterIsTooLongNotInvalid) {
  if (backend_.name != "sqlite") GTEST_SKIP() << "SQLite's driver alone is read as bytes";
  Expect("'A' || replace(printf('%.*c', 20000, 'v'), 'v', X'C3BC')",
         "UNICODE=1\r\nCODEPAGE=1252\r\n", "",
         kBatchError + "Feld 1 (A): die Zeile waere mehr als 8191 Zeichen lang, erlaubt sind 8191");
}

// psqlODBC's ANSI build cannot give text as Unicode.
TEST_P(UnicodeText, DriverWithoutUnicodeEnds11NamingTheUnicodeDriver) {
  if (backend_.name != "pg") GTEST_SKIP() << "measured: only psqlODBC's ANSI build refuses";
  Expect("'x'::text", "UNICODE=1\r\nCODEPAGE=1252\r\n", "",
         "Fehler beim Uebernehmen der Feldwerte\nFeld 1 (A): [07006] Received an unsupported type "
         "from Postgres.\nDer Treiber psqlodbca.so gibt Text nicht als Unicode heraus; die "
         "Unicode-Fassung von psqlODBC verwenden: psqlodbcw (unter Debian eingetragen als "
         "'PostgreSQL Unicode', unter Windows als 'PostgreSQL Unicode(x64)' oder 'PostgreSQL "
         "Unicode')");
}

// psqlODBC's ANSI build with CODEPAGE alone: ASCII values are written as
// before, a value beyond ASCII ends 11 naming the Unicode driver, and
// UNICODE=0 keeps the driver's bytes; its Unicode build converts.
TEST_P(UnicodeText, CodePageOnTheAnsiDriver) {
  if (backend_.name != "pg") GTEST_SKIP() << "psqlODBC's ANSI build";
  const std::string hint =
      "Der Treiber psqlodbca.so gibt Text nicht als Unicode heraus; die Unicode-Fassung von "
      "psqlODBC verwenden: psqlodbcw (unter Debian eingetragen als 'PostgreSQL Unicode', unter "
      "Windows als 'PostgreSQL Unicode(x64)' oder 'PostgreSQL Unicode')";
  struct Case {
    bool unicodeDriver;
    std::string select;
    std::string settings;
    std::string line;
    std::string error;
  } cases[] = {
      {false, "'x y'::text", "CODEPAGE=850\r\n", "x y", ""},
      {false, "convert_from('\\x4dc3bc6c6c6572'::bytea, 'UTF8')", "CODEPAGE=850\r\n", "",
       "Fehler beim Uebernehmen der Feldwerte\nFeld 1 (A): der Wert enthaelt andere Zeichen als "
       "ASCII; fuer CODEPAGE muss der Treiber sie als Unicode geben (UNICODE=0 schreibt "
       "stattdessen seine Bytes)\n" +
           hint},
      {false, "convert_from('\\x4dc3bc6c6c6572'::bytea, 'UTF8')", "UNICODE=0\r\nCODEPAGE=850\r\n",
       "M\xc3\xbcller", ""},
      {true, "convert_from('\\x4dc3bc6c6c6572'::bytea, 'UTF8')", "CODEPAGE=850\r\n", "M\x81ller",
       ""},
  };
  for (const Case& c : cases) {
    Backend backend = backend_;
    if (c.unicodeDriver) backend.dsn = TestEnv::Get().Value("PG_UNICODE_DSN");
    box_.WriteCredentials(backend);
    Expect(c.select, c.settings, c.line, c.error);
  }
}

SELTOBAT_ON_ALL_BACKENDS(UnicodeText);

}  // namespace
}  // namespace seltobat::test
