// A folder of its own for one run of the tool: a copy of the executable, its
// query definition files, a credentials file and whatever the run writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "credentials_text.h"
#include "process.h"
#include "testenv.h"

namespace seltobat::test {

class Sandbox {
 public:
  // The executable is SELTOBAT_TEST_EXE of the suite's build, or SELTOBAT_EXE
  // from the environment; SELTOBAT_TEST_RUNNER or SELTOBAT_RUNNER, when set,
  // is put in front of it (an emulator, say).
  Sandbox();
  // The same with another executable of the build (the check, say).
  explicit Sandbox(const std::string& exe);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& dir() const { return dir_; }
  // The file name of the executable's copy, and of its query definition files.
  const std::string& exeName() const { return exeName_; }
  std::string QueryFileName(const std::string& dbSys) const;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every file name in the folder, sorted.
  std::vector<std::string> Files() const;

  // The query definition file of dbSys, next to the executable.
  void WriteQueryFile(const std::string& dbSys, std::string_view content) const;
  // "cred.txt" with the backend's login.
  void WriteCredentials(const Backend& backend, const std::string& name = "cred.txt") const;

  // Runs the tool in the folder with these arguments; extraEnv entries
  // (NAME=value) are added to its environment.
  ProcessResult Run(const std::vector<std::string>& args,
                    const std::vector<std::string>& extraEnv = {}) const;

 private:
  std::string dir_;
  std::string exeName_;
};

// The program put in front of every executable a test runs (an emulator,
// say), as words: SELTOBAT_RUNNER from the environment, or the suite's
// SELTOBAT_TEST_RUNNER; none when neither is set.
std::vector<std::string> RunnerWords();

// Reads a whole file; empty when it does not exist.
std::string ReadFile(const std::string& path);

}  // namespace seltobat::test
