// Which form a batch file's name asks for, and that each form is written
// whole to the named file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "output/output_form.h"
#include "output/write_cmd_file.h"

namespace seltobat {
namespace {

namespace fs = std::filesystem;

// Only the last ending decides, so kunde.ps1.bat is a cmd file. A trailing blank belongs to the
// ending, and whatever is not recognised, even an empty name, falls back to cmd.
TEST(OutputForm, TheNamesEndingInAnyLetterCase) {
  struct Case {
    const char* path;
    OutputForm form;
  } cases[] = {
      {"KUNDE.BAT", OutputForm::kCmd},
      {"kunde.cmd", OutputForm::kCmd},
      {"kunde", OutputForm::kCmd},
      {"", OutputForm::kCmd},
      {"NUL", OutputForm::kCmd},
      {"kunde.ps1", OutputForm::kPowerShell},
      {"KUNDE.PS1", OutputForm::kPowerShell},
      {"C:\\jobs\\k.Ps1", OutputForm::kPowerShell},
      {".ps1", OutputForm::kPowerShell},
      {"kunde.sh", OutputForm::kPosixShell},
      {"/tmp/KUNDE.SH", OutputForm::kPosixShell},
      {"kunde.sH", OutputForm::kPosixShell},
      {"kunde.ps1.bat", OutputForm::kCmd},
      {"kunde.sh.txt", OutputForm::kCmd},
      {"kunde.psm1", OutputForm::kCmd},
      {"kunde.bash", OutputForm::kCmd},
      {"kundeps1", OutputForm::kCmd},
      {"kundesh", OutputForm::kCmd},
      {"dir.sh/kunde.bat", OutputForm::kCmd},
      {"kunde.ps1 ", OutputForm::kCmd},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputFormOf(c.path), c.form) << c.path;
  EXPECT_EQ(OutputFormFor("job.bat").maxValueBytes, 8191u);
  EXPECT_EQ(OutputFormFor("job.ps1").maxValueBytes, 3u * 32766);
  // Two bytes below the 131071 allowed for NAME=value: the shortest name takes one and the equals
  // sign the other.
  EXPECT_EQ(OutputFormFor("job.sh").maxValueBytes, 131069u);
}

// The shell forms know no code page: a CODEPAGE that cmd's form refuses
// stops neither.
TEST(OutputForm, WriteCmdFileWritesTheFormOfTheName) {
  std::string pattern = (fs::temp_directory_path() / "seltobat-form-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs the string's own buffer, and pattern names
  // the real folder only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  RunState state;
  state.FieldNames = {"KD_NAME", "ORT"};
  // Each apostrophe has to be escaped in the form's own way: '\'' for the POSIX shell, a doubled
  // '' for PowerShell.
  state.FieldValues = {"M\xc3\xbcller & 'S\xc3\xb6hne'", "Bonn"};
  state.CodePage = "UTF-8";
  // The same state serves all three writes; only the path changes, so differences in the result
  // come from the name's ending alone.
  state.prmCmd = (dir / "kunde.SH").string();
  WriteCmdFile(state);
  EXPECT_EQ(read(state.prmCmd),
            "export KD_NAME='M\xc3\xbcller & '\\''S\xc3\xb6hne'\\'''\nexport ORT='Bonn'\n");
  state.prmCmd = (dir / "kunde.ps1").string();
  WriteCmdFile(state);
  EXPECT_EQ(read(state.prmCmd),
            "\xef\xbb\xbf[Environment]::SetEnvironmentVariable('KD_NAME', 'M\xc3\xbcller & "
            "''S\xc3\xb6hne''', 'Process')\r\n"
            "[Environment]::SetEnvironmentVariable('ORT', 'Bonn', 'Process')\r\n");
  state.prmCmd = (dir / "kunde.bat").string();
  EXPECT_THROW(WriteCmdFile(state), BatchLineError);
  // A refused write must not leave an empty or half-written batch file behind.
  EXPECT_FALSE(fs::exists(state.prmCmd));
  // Nothing else is left in the folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  // The two are kunde.SH and kunde.ps1; a leftover temporary file from any of the three calls
  // would raise the count.
  EXPECT_EQ(files, 2u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace seltobat
