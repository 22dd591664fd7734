#include "check/shell_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace seltobat {
namespace {

// What cmd itself reads (the search path and the shell, the exit status and
// its dynamic variables, which a set variable hides) and what programs take
// for granted on Windows.
constexpr std::array<std::string_view, 19> kCmdNames = {
    "PATH",   "PATHEXT",     "COMSPEC", "TEMP",       "TMP",         "ERRORLEVEL",    "CD",
    "DATE",   "TIME",        "RANDOM",  "CMDCMDLINE", "PROMPT",      "CMDEXTVERSION", "SYSTEMROOT",
    "WINDIR", "USERPROFILE", "APPDATA", "USERNAME",   "COMPUTERNAME"};

// What the POSIX shell reads (the search path, word splitting, the folders,
// the start file, the prompts, getopts) and the locale and temporary folder
// of the programs it starts. Names are upper case here, as the tool's are.
constexpr std::array<std::string_view, 17> kShellNames = {
    "PATH", "IFS",    "HOME",   "PWD",  "OLDPWD", "ENV",      "CDPATH", "PS1",   "PS2",
    "PS4",  "OPTIND", "OPTARG", "LANG", "LC_ALL", "LC_CTYPE", "SHELL",  "TMPDIR"};

template <size_t N>
bool Holds(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string ReservedNameNote(size_t index, const std::string& name) {
  const bool cmd = Holds(kCmdNames, name);
  const bool shell = Holds(kShellNames, name);
  if (!cmd && !shell) return {};
  const std::string where = cmd && shell ? "cmd und die Shell (*.sh) sich verlassen"
                            : cmd        ? "cmd sich verlaesst"
                                         : "die Shell (*.sh) sich verlaesst";
  return "Feld " + std::to_string(index + 1) + ": der Name " + name +
         " ersetzt im Aufrufer eine Variable, auf die " + where + "; einen anderen Namen waehlen";
}

}  // namespace seltobat
