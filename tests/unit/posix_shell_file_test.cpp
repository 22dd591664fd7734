// The POSIX shell form: its bytes, the names it refuses, and the round trip
// through the real readers: every file is sourced by sh (dash) and bash, which
// give back each variable, in the shell and in a program's environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "output/posix_shell_file.h"
#include "output/write_cmd_file.h"
#include "process.h"
#include "shell_values.h"

namespace seltobat {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::RunProcess;
using test::ShellValue;
using test::ShellValues;

// The readers: sh is dash on Debian; bash also as it runs when called as sh.
const std::vector<std::vector<std::string>> kShells = {{"sh"}, {"bash"}, {"bash", "--posix"}};

// The names that the shells keep for themselves, as measured (see
// posix_shell_file.cpp).
const char* const kShellsOwn[] = {
    "BASHOPTS",      "BASHPID",     "BASH_ALIASES",  "BASH_ARGC",
    "BASH_ARGV",     "BASH_CMDS",   "BASH_COMMAND",  "BASH_COMPAT",
    "BASH_LINENO",   "BASH_SOURCE", "BASH_SUBSHELL", "BASH_VERSINFO",
    "BASH_XTRACEFD", "DIRSTACK",    "EPOCHREALTIME", "EPOCHSECONDS",
    "EUID",          "FUNCNAME",    "GROUPS",        "HISTCMD",
    "LC_ALL",        "LC_COLLATE",  "LC_CTYPE",      "LC_MESSAGES",
    "LC_NUMERIC",    "LC_TIME",     "LINENO",        "OPTIND",
    "PPID",          "RANDOM",      "PIPESTATUS",    "SECONDS",
    "SHELLOPTS",     "SRANDOM",     "UID",           "_",
};
// Names that no shell takes: export fails on each. ("A=B" would set A.)
const char* const kNotShellNames[] = {"1X", "A-B", "A B", "\xc3\x84", "A.B", "A'B", ""};

bool IsIdentifier(const std::string& name) {
  return !name.empty() && (name[0] < '0' || name[0] > '9') &&
         name.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789") ==
             std::string::npos;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "seltobat-sh-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  fs::path path_;
};

// What a shell reads back from content after sourcing it: each name's value
// in the shell, and in the environment of a program it starts.
struct ReadBack {
  ProcessResult process;
  std::map<std::string, std::string> inShell, inEnvironment;
};

ReadBack Source(const std::vector<std::string>& shell, const std::string& content,
                const std::vector<std::string>& names) {
  TempDir dir;
  dir.Write("vars.sh", content);
  fs::create_directory(dir.path() / "out");
  // Builtins and absolute paths only: the file may set PATH.
  std::string script = ". ./vars.sh\n";
  for (size_t i = 0; i < names.size(); ++i) {
    script += "printf '%s' \"${" + names[i] + "}\" > out/" + std::to_string(i) + "\n";
  }
  script += "/usr/bin/env -0 > env.bin\n";
  std::vector<std::string> argv = shell;
  argv.insert(argv.end(), {"-c", script});
  ReadBack back;
  back.process = RunProcess(argv, dir.path().string());
  for (size_t i = 0; i < names.size(); ++i) {
    if (fs::exists(dir.path() / "out" / std::to_string(i))) {
      back.inShell[names[i]] = dir.Read("out/" + std::to_string(i));
    }
  }
  std::istringstream environment(dir.Read("env.bin"));
  for (std::string entry; std::getline(environment, entry, '\0');) {
    const size_t equals = entry.find('=');
    back.inEnvironment[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return back;
}

std::string Joined(const std::vector<std::string>& shell) {
  std::string joined;
  for (const std::string& word : shell) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

TEST(PosixShellFile, ExportLinesWithLineFeeds) {
  struct Case {
    std::string value, line;
  } cases[] = {
      {"123", "export V='123'\n"},
      {"", "export V=''\n"},
      {"O'Brien", "export V='O'\\''Brien'\n"},
      {"''", "export V=''\\'''\\'''\n"},
      {"$HOME `x` %P% !x \\", "export V='$HOME `x` %P% !x \\'\n"},
      {"a\r\nb\n", "export V='a\r\nb\n'\n"},
      {"\xe2\x80\x99 M\xc3\xbcller \xf0\x9f\x98\x80",
       "export V='\xe2\x80\x99 M\xc3\xbcller \xf0\x9f\x98\x80'\n"},
      {std::string("cut\0here", 8), "export V='cut'\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosixShellFileContent({"V"}, {c.value}), c.line) << c.value;
  }
  EXPECT_EQ(PosixShellFileContent({}, {}), "");
  EXPECT_EQ(PosixShellFileContent({"KDNR", "ORT"}, {"123", "Bonn"}),
            "export KDNR='123'\nexport ORT='Bonn'\n");
}

TEST(PosixShellFile, NamesThatAreNoShellNamesOrTheShellsOwn) {
  EXPECT_EQ(PosixShellNameProblem(1, "1X"),
            "Feld 2: der Name '1X' ist kein Name einer Shell-Variablen (ASCII-Buchstaben, "
            "Ziffern und _, nicht mit einer Ziffer am Anfang)");
  EXPECT_EQ(PosixShellNameProblem(0, "UID"),
            "Feld 1: der Name 'UID' gehoert der Shell (sh oder bash); export setzt ihn nicht wie "
            "angegeben");
  for (const char* name : kNotShellNames) EXPECT_NE(PosixShellNameProblem(0, name), "") << name;
  EXPECT_NE(PosixShellNameProblem(0, "A=B"), "");
  for (const char* name : kShellsOwn) EXPECT_NE(PosixShellNameProblem(0, name), "") << name;
  for (const char* name : {"A", "_A", "a1", "KD_NAME", "_1", "PATH", "uid", "LANG", "IFS"}) {
    EXPECT_EQ(PosixShellNameProblem(0, name), "") << name;
  }
  try {
    PosixShellFileContent({"A", "BASH_VERSINFO"}, {"x", "y"});
    FAIL();
  } catch (const BatchLineError& error) {
    EXPECT_EQ(error.status(), 11);
    EXPECT_EQ(std::string(error.what()),
              "Feld 2: der Name 'BASH_VERSINFO' gehoert der Shell (sh oder bash); export setzt "
              "ihn nicht wie angegeben");
  }
}

TEST(PosixShellFile, ValuesThatAreNotUtf8) {
  struct Case {
    std::string value, message;
  } cases[] = {
      {"Caf\xe9", "Feld 1 (ORT): das Byte 0xE9 im Wert an Stelle 4 ist kein gueltiges UTF-8"},
      {"ab\xc3", "Feld 1 (ORT): das Byte 0xC3 im Wert an Stelle 3 ist kein gueltiges UTF-8"},
      {"\xc0\xaf", "Feld 1 (ORT): das Byte 0xC0 im Wert an Stelle 1 ist kein gueltiges UTF-8"},
      {"x\xed\xa0\x80", "Feld 1 (ORT): das Byte 0xED im Wert an Stelle 2 ist kein gueltiges UTF-8"},
      {"\xf4\x90\x80\x80",
       "Feld 1 (ORT): das Byte 0xF4 im Wert an Stelle 1 ist kein gueltiges UTF-8"},
      {"\x80", "Feld 1 (ORT): das Byte 0x80 im Wert an Stelle 1 ist kein gueltiges UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      PosixShellFileContent({"ORT"}, {c.value});
      ADD_FAILURE() << c.value;
    } catch (const BatchLineError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Only what is written counts: a zero byte ends the value.
  EXPECT_EQ(PosixShellFileContent({"ORT"}, {std::string("ok\0\xe9", 4)}), "export ORT='ok'\n");
}

// Every value comes back exactly, in the shell and in a program's environment.
TEST(PosixShellFile, RoundTripThroughShAndBash) {
  std::vector<std::string> names, values;
  for (const ShellValue& v : ShellValues()) {
    names.push_back(v.name);
    values.push_back(v.value);
  }
  const std::string content = PosixShellFileContent(names, values);
  for (const auto& shell : kShells) {
    const ReadBack back = Source(shell, content, names);
    EXPECT_EQ(back.process.status, 0) << Joined(shell) << back.process.err;
    EXPECT_EQ(back.process.err, "") << Joined(shell);
    EXPECT_EQ(back.inEnvironment.count("INJECTED"), 0u) << Joined(shell);
    for (const ShellValue& v : ShellValues()) {
      EXPECT_EQ(back.inShell.at(v.name), v.written) << Joined(shell) << " " << v.name;
      EXPECT_EQ(back.inEnvironment.at(v.name), v.written) << Joined(shell) << " " << v.name;
    }
  }
}

// The shells' own variables: each one the form takes comes back as given in
// every shell; each one it refuses fails in at least one of them (an error,
// the sourcing stopped, or another value in the shell or the environment).
TEST(PosixShellFile, TheShellsOwnNamesAsTheShellsTreatThem) {
  std::set<std::string> names(std::begin(kShellsOwn), std::end(kShellsOwn));
  for (const char* other : {"PATH",       "HOME",
                            "IFS",        "PS1",
                            "PS2",        "PS4",
                            "OPTARG",     "ENV",
                            "BASH_ENV",   "POSIXLY_CORRECT",
                            "LANG",       "LC_MONETARY",
                            "BASH_ARGV0", "BASH_REMATCH",
                            "PIPESTATUS", "COMP_WORDBREAKS",
                            "HISTFILE",   "MAIL",
                            "TMOUT",      "SHLVL",
                            "PWD",        "OLDPWD",
                            "CDPATH",     "COLUMNS",
                            "LINES",      "HOSTNAME",
                            "BASH",       "BASH_VERSION",
                            "SHELL",      "REPLY",
                            "MAPFILE",    "COPROC"}) {
    names.insert(other);
  }
  // And whatever the installed shells list as theirs.
  for (const std::string& listing : {RunProcess({"bash", "-c", "compgen -v"}, ".").out,
                                     RunProcess({"sh", "-c", "set"}, ".").out}) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      const std::string name = line.substr(0, line.find('='));
      if (IsIdentifier(name)) names.insert(name);
    }
  }
  const std::string probe = "a'b\r\nc $x *";
  std::vector<std::string> taken;
  for (const std::string& name : names) {
    if (PosixShellNameProblem(0, name).empty()) taken.push_back(name);
  }
  ASSERT_GT(taken.size(), 30u);
  const std::string content = PosixShellFileContent(taken, StringList(taken.size(), probe));
  for (const auto& shell : kShells) {
    const ReadBack back = Source(shell, content, taken);
    EXPECT_EQ(back.process.status, 0) << Joined(shell) << back.process.err;
    EXPECT_EQ(back.process.err, "") << Joined(shell);
    for (const std::string& name : taken) {
      EXPECT_EQ(back.inShell.count(name) ? back.inShell.at(name) : "<none>", probe)
          << Joined(shell) << " " << name;
      EXPECT_EQ(back.inEnvironment.count(name) ? back.inEnvironment.at(name) : "<none>", probe)
          << Joined(shell) << " " << name;
    }
  }
  std::vector<std::string> refused(std::begin(kNotShellNames), std::end(kNotShellNames));
  refused.insert(refused.end(), std::begin(kShellsOwn), std::end(kShellsOwn));
  std::vector<bool> fails(refused.size(), false);
  for (const auto& shell : kShells) {
    // Each name in a subshell of its own: a failed export may end it. Its
    // lines are written by hand, as the form itself refuses the name.
    TempDir dir;
    std::string script;
    for (size_t i = 0; i < refused.size(); ++i) {
      const std::string& name = refused[i];
      const std::string n = std::to_string(i);
      dir.Write(n + ".sh", "export " + name + "='x y'\nexport AFTER='ok'\n");
      // Read back only where the name can be read at all; the environment
      // only where the shell shows nothing wrong.
      const std::string value = IsIdentifier(name) ? "\"${" + name + "}\"" : "'x y'";
      script += "( . ./" + n + ".sh; printf %s \"$AFTER\" > " + n + ".after; [ " + value +
                " = 'x y' ] && /usr/bin/env -0 > " + n + ".env ) 2> " + n + ".err\n";
    }
    std::vector<std::string> argv = shell;
    argv.insert(argv.end(), {"-c", script});
    RunProcess(argv, dir.path().string());
    for (size_t i = 0; i < refused.size(); ++i) {
      const std::string n = std::to_string(i);
      const std::string environment = '\0' + dir.Read(n + ".env");
      fails[i] = fails[i] || dir.Read(n + ".after") != "ok" || !dir.Read(n + ".err").empty() ||
                 environment.find('\0' + refused[i] + "=x y" + '\0') == std::string::npos;
    }
  }
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_TRUE(fails[i]) << refused[i] << " is taken by every shell: no need to refuse it";
  }
}

// Linux gives a program no environment string longer than 131071 bytes: the
// longest value the form writes still reaches one, a byte more would not.
TEST(PosixShellFile, LongestValueStillReachesAProgram) {
  const std::string longest(kMaxPosixEnvironmentString - 5, 'v');  // "LONG=" and the value
  const std::string content = PosixShellFileContent({"LONG"}, {longest});
  for (const auto& shell : kShells) {
    ReadBack back = Source(shell, content, {"LONG"});
    EXPECT_EQ(back.process.status, 0) << Joined(shell) << back.process.err;
    EXPECT_EQ(back.inEnvironment["LONG"], longest) << Joined(shell);
    const ReadBack over = Source(shell, "export LONG='" + longest + "v'\n", {"LONG"});
    EXPECT_EQ(over.inEnvironment.count("LONG"), 0u) << Joined(shell);
    EXPECT_NE(over.process.err, "") << Joined(shell);
  }
  try {
    PosixShellFileContent({"LONG"}, {longest + "v"});
    FAIL();
  } catch (const BatchLineError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Feld 1 (LONG): NAME=Wert waere mehr als 131071 Bytes lang, erlaubt sind 131071");
  }
}

}  // namespace
}  // namespace seltobat
