/*
 * Assembles the argument list for one run of the tool, and the definition text, folder contents
 * and error text that tests feed in or compare. The prefix builders return only leading words.
 * RunTool places them between the runner and the executable, so each list must end where another
 * command can follow.
 */
#include "fault_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace seltobat::test {

std::string ExeName() {
  const char* exe = std::getenv("SELTOBAT_EXE");
  return fs::path(exe && *exe ? exe : SELTOBAT_TEST_EXE).filename().string();
}

ProcessResult RunTool(const Sandbox& sandbox, const std::vector<std::string>& prefix,
                      const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (const char* runner = std::getenv("SELTOBAT_RUNNER"); runner && *runner) {
    std::istringstream words(runner);
    // Words are split at white space alone; quotes in the variable have no effect.
    for (std::string word; words >> word;) argv.push_back(word);
  }
  argv.insert(argv.end(), prefix.begin(), prefix.end());
  argv.push_back(sandbox.Path(ExeName()));
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, sandbox.dir());
}

std::vector<std::string> AsUnprivileged() {
  if (geteuid() != 0) return {};
  return {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
}

std::vector<std::string> WithFileSizeLimit(int kib) {
  // bash takes the word after the script as $0, so "limit" fills that place and "$@" starts at the
  // tool. The ignored signal stays ignored across exec.
  return {"bash", "-c", "trap '' XFSZ && ulimit -f " + std::to_string(kib) + " && exec \"$@\"",
          "limit"};
}

std::string QueryDefinition(const std::string& statement, const std::vector<std::string>& fields) {
  std::string ini = "[Q]\nSQL001=" + statement + "\n";
  for (size_t k = 0; k < fields.size(); ++k) {
    // Numbers have two digits and start at one: k = 8 gives "09", k = 9 gives "10".
    const std::string n = (k < 9 ? "0" : "") + std::to_string(k + 1);
    ini += "FELD" + n + "=" + fields[k] + "\nFTYP" + n + "=C\nFLEN" + n + "=1\n";
  }
  return ini;
}

Tree Snapshot(const std::string& dir) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    tree.emplace_back(
        name, entry.is_directory() ? std::string("<folder>") : ReadFile(entry.path().string()));
  }
  // Directory iteration has no fixed order; sorting lets two snapshots be compared with ==.
  std::sort(tree.begin(), tree.end());
  return tree;
}

std::string WriteErrorText(const std::string& path, const std::string& reason) {
  return "Fehler beim Schreiben der Batchdatei '" + path + "': " + reason + "\n\n";
}

}  // namespace seltobat::test
