// Runs a program as a child process and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace seltobat::test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// extraEnv entries are NAME=value and are added to the inherited environment.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& extraEnv = {});

}  // namespace seltobat::test
