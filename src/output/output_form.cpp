#include "output/output_form.h"

#include "common/text.h"
#include "output/batch_encoding.h"
#include "output/posix_shell_file.h"
#include "output/powershell_file.h"
#include "output/reader_code_page.h"
#include "output/write_cmd_file.h"

namespace seltobat {
namespace {

bool EndsWith(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         EqualsIgnoringCase(path.substr(path.size() - ending.size()), ending);
}

// What cmd itself reads (the search path and the shell, the exit status and
// its dynamic variables, which a set variable hides) and what programs take
// for granted on Windows.
constexpr std::array<std::string_view, 19> kCmdNames = {
    "PATH",   "PATHEXT",     "COMSPEC", "TEMP",       "TMP",         "ERRORLEVEL",    "CD",
    "DATE",   "TIME",        "RANDOM",  "CMDCMDLINE", "PROMPT",      "CMDEXTVERSION", "SYSTEMROOT",
    "WINDIR", "USERPROFILE", "APPDATA", "USERNAME",   "COMPUTERNAME"};

// What the POSIX shell reads (the search path, word splitting, the folders,
// the start file, the prompts, getopts) and the locale and temporary folder
// of the programs it starts.
constexpr std::array<std::string_view, 17> kShellNames = {
    "PATH", "IFS",    "HOME",   "PWD",  "OLDPWD", "ENV",      "CDPATH", "PS1",   "PS2",
    "PS4",  "OPTIND", "OPTARG", "LANG", "LC_ALL", "LC_CTYPE", "SHELL",  "TMPDIR"};

// The code page matters to cmd alone: the shell forms are UTF-8.
std::string CmdContent(const RunState& state) {
  return BatchFileContent(state.FieldNames, state.FieldValues, ReaderCodePage(state));
}
std::string CmdNameProblem(size_t k, const std::string& name) {
  return NameProblem(k, name, BatchCodePage::Any());
}
std::string PowerShellContent(const RunState& state) {
  return PowerShellFileContent(state.FieldNames, state.FieldValues);
}
std::string PosixShellContent(const RunState& state) {
  return PosixShellFileContent(state.FieldNames, state.FieldValues);
}

constexpr std::array<OutputFormRow, 3> kForms = {{
    {OutputForm::kCmd, "", "", kMaxBatchLine, CmdContent, CmdNameProblem, kCmdNames, "cmd"},
    // A UTF-16 code unit takes at most three bytes of UTF-8.
    {OutputForm::kPowerShell,
     ".ps1",
     "als PowerShell-Skript (*.ps1)",
     3 * kMaxPowerShellValue,
     PowerShellContent,
     PowerShellNameProblem,
     {},
     "PowerShell"},
    // "N=" at the least beside the value.
    {OutputForm::kPosixShell, ".sh", "als Shell-Skript (*.sh)", kMaxPosixEnvironmentString - 2,
     PosixShellContent, PosixShellNameProblem, kShellNames, "die Shell (*.sh)"},
}};

}  // namespace

const std::array<OutputFormRow, 3>& OutputForms() { return kForms; }

const OutputFormRow& OutputFormFor(std::string_view path) {
  for (const OutputFormRow& row : kForms) {
    if (!row.ending.empty() && EndsWith(path, row.ending)) return row;
  }
  return kForms.front();
}

}  // namespace seltobat
