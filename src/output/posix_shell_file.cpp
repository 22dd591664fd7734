#include "output/posix_shell_file.h"

#include <algorithm>
#include <string_view>

#include "common/byte_classes.h"
#include "common/field_label.h"
#include "common/text.h"
#include "output/batch_line_error.h"
#include "output/utf8_text.h"

namespace seltobat {
namespace {

// Names for which export NAME='value' fails, stops the sourcing, or leaves
// another value than the one given, in the shell or in the environment of the
// programs it starts, as measured with dash 0.5.12 and bash 5.2 (also in its
// POSIX mode): read-only ones (UID, EUID, PPID, BASHOPTS, BASH_VERSINFO,
// SHELLOPTS), ones the shell sets itself or evaluates (RANDOM, SECONDS,
// LINENO, OPTIND, PIPESTATUS, _ ...), arrays that are not exported (BASH_ALIASES,
// GROUPS ...), and ones that complain about most values (BASH_COMPAT,
// BASH_XTRACEFD, the LC_ variables bash hands to setlocale).
constexpr std::string_view kShellsOwn[] = {
    "BASHOPTS",      "BASHPID",     "BASH_ALIASES",  "BASH_ARGC",
    "BASH_ARGV",     "BASH_CMDS",   "BASH_COMMAND",  "BASH_COMPAT",
    "BASH_LINENO",   "BASH_SOURCE", "BASH_SUBSHELL", "BASH_VERSINFO",
    "BASH_XTRACEFD", "DIRSTACK",    "EPOCHREALTIME", "EPOCHSECONDS",
    "EUID",          "FUNCNAME",    "GROUPS",        "HISTCMD",
    "LC_ALL",        "LC_COLLATE",  "LC_CTYPE",      "LC_MESSAGES",
    "LC_NUMERIC",    "LC_TIME",     "LINENO",        "OPTIND",
    "PIPESTATUS",    "PPID",        "RANDOM",        "SECONDS",
    "SHELLOPTS",     "SRANDOM",     "UID",           "_",
};

bool IsShellName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsNameByte(static_cast<unsigned char>(c)); });
}

// Inside single quotes every byte but the quote stands for itself, CR and LF
// included; a quote ends the quoting, takes one escaped quote, and opens it again.
void AppendPosixShellQuoted(std::string& out, std::string_view text) {
  out += '\'';
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  out += '\'';
}

std::string PosixShellValueProblem(size_t k, const std::string& name, std::string_view value) {
  if (name.size() + 1 + value.size() > kMaxPosixEnvironmentString) {
    // A value that may have been read only so far gives no length.
    return FieldLabel(k, name) + ": NAME=Wert waere mehr als " +
           std::to_string(kMaxPosixEnvironmentString) + " Bytes lang, erlaubt sind " +
           std::to_string(kMaxPosixEnvironmentString);
  }
  return Utf8ValueProblem(k, name, value);
}

}  // namespace

std::string PosixShellNameProblem(size_t k, const std::string& name) {
  const std::string label = FieldNameLabel(k, WrittenPart(name));
  if (!IsShellName(name)) {
    return label +
           " ist kein Name einer Shell-Variablen (ASCII-Buchstaben, Ziffern und _, "
           "nicht mit einer Ziffer am Anfang)";
  }
  if (std::find(std::begin(kShellsOwn), std::end(kShellsOwn), name) != std::end(kShellsOwn)) {
    return label + " gehoert der Shell (sh oder bash); export setzt ihn nicht wie angegeben";
  }
  return {};
}

std::string PosixShellFileContent(const StringList& names, const StringList& values) {
  std::string content;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    const std::string_view value = WrittenPart(values.at(k));
    ThrowIfProblem(PosixShellNameProblem(k, name));
    ThrowIfProblem(PosixShellValueProblem(k, name, value));
    content.append("export ");
    content.append(name);
    content += '=';
    AppendPosixShellQuoted(content, value);
    content += '\n';
  }
  return content;
}

}  // namespace seltobat
