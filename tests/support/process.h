// Runs a program as a child process and collects what it prints.
#pragma once

#include <sys/types.h>

#include <chrono>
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

// A program that runs while the test watches what it prints, until the test
// kills it (or it ends); one that is still running at the end is killed.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const std::string& cwd,
                    const std::vector<std::string>& extraEnv = {});
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Reads its output as it comes until stdout holds text, stdout ends or
  // limit has passed; returns stdout as read so far.
  const std::string& ReadUntil(const std::string& text, std::chrono::milliseconds limit);
  // Ends it with SIGKILL (unless it has ended) and returns all it printed.
  ProcessResult Kill();

 private:
  pid_t pid_ = -1;
  int fds_[2] = {-1, -1};  // stdout, stderr; -1 once ended
  ProcessResult result_;
};

}  // namespace seltobat::test
