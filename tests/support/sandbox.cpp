/*
 * Gives a test a temporary folder holding a copy of the executable, and removes it afterwards. The
 * constructor makes the folder and the copy; tests then write input files, call Run and look at
 * what it left behind. Run starts the copy with the folder as working directory, so relative file
 * names in the arguments land there. File names given to the methods are resolved through Path.
 */
#include "sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace seltobat::test {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

namespace {

// The environment wins over what the suite was built with.
const char* Setting(const char* name, const char* builtIn) {
  // A variable that is set but empty counts as not set.
  const char* value = std::getenv(name);
  return value && *value ? value : builtIn;
}

#ifndef SELTOBAT_TEST_RUNNER
#define SELTOBAT_TEST_RUNNER ""
#endif

}  // namespace

std::vector<std::string> RunnerWords() {
  // Splits at whitespace only: "emu -q" gives two words, and quotes do not hold a word together.
  std::istringstream runner(Setting("SELTOBAT_RUNNER", SELTOBAT_TEST_RUNNER));
  std::vector<std::string> words;
  for (std::string word; runner >> word;) words.push_back(word);
  return words;
}

Sandbox::Sandbox() : Sandbox(Setting("SELTOBAT_EXE", SELTOBAT_TEST_EXE)) {}

Sandbox::Sandbox(const std::string& exe) {
  // mkdtemp replaces the six X in place, so it needs a writable string; afterwards pattern holds
  // the real name.
  std::string pattern = (fs::temp_directory_path() / "seltobat-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  // mkdtemp creates the folder with 0700; this widens it to 0755, so that other users can enter
  // and read it.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // The copy keeps the file name because QueryFileName is derived from it.
  exeName_ = fs::path(exe).filename().string();
  fs::copy_file(exe, Path(exeName_));
}

Sandbox::~Sandbox() {
  // The error_code overloads report failures here instead of throwing, since an exception leaving
  // a destructor ends the program.
  std::error_code ignored;
  // Restore write access that a test may have taken away before removing.
  for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(dir_, ignored);
}

void Sandbox::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(Path(name), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + Path(name));
}

std::string Sandbox::Read(const std::string& name) const { return ReadFile(Path(name)); }

bool Sandbox::Exists(const std::string& name) const { return fs::exists(Path(name)); }

std::vector<std::string> Sandbox::Files() const {
  std::vector<std::string> names;
  // directory_iterator gives no particular order, hence the sort below.
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Sandbox::QueryFileName(const std::string& dbSys) const {
  // stem drops only the last extension: "tool.exe" with "PG" gives "tool.PG.INI".
  return fs::path(exeName_).stem().string() + "." + dbSys + ".INI";
}

void Sandbox::WriteQueryFile(const std::string& dbSys, std::string_view content) const {
  Write(QueryFileName(dbSys), content);
}

void Sandbox::WriteCredentials(const Backend& backend, const std::string& name) const {
  // The data source name goes into the DATABASE record.
  Write(name, CredentialsText(backend.user, backend.password, backend.dsn, backend.dbSys));
}

ProcessResult Sandbox::Run(const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> argv = RunnerWords();
  // The runner's words come first, so the runner, if there is one, is the program started. The
  // slash in the path keeps execvp from searching PATH for the copy.
  argv.push_back(Path(exeName_));
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, dir_, extraEnv);
}

}  // namespace seltobat::test
