/*
 * Runs child processes for the tests and gathers their stdout and stderr through two pipes. Spawn
 * forks and hands back the reading ends, Pump moves whatever has arrived into a ProcessResult, and
 * Reap turns the wait status into one number. RunProcess goes through these steps in one call,
 * while BackgroundProcess keeps the pid, pipes and result between calls. Both drain the pipes to
 * their end before reaping, because a child blocked on a full pipe would never exit.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace seltobat::test {
namespace {

// Starts argv with stdout and stderr on pipes, whose reading ends go to fds.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::vector<std::string>& extraEnv, int fds[2]) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    // With the null device as stdin, a child that reads input gets end of file instead of waiting
    // on the terminal.
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    for (const std::string& entry : extraEnv) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's status for a command not found. _exit
    // keeps the forked copy from running the parent's exit handlers and flushing its buffers.
    _exit(127);
  }
  // A pipe ends only when its last writing end is closed, so with these left open the parent would
  // never see end of file.
  close(out[1]);
  close(err[1]);
  fds[0] = out[0];
  fds[1] = err[0];
  return pid;
}

// Reads what the pipes give within timeoutMs (-1: until one gives something
// or ends) into result; a pipe that ends is closed and its fd set to -1.
void Pump(int fds[2], ProcessResult& result, int timeoutMs) {
  // poll skips a negative fd and leaves its revents at 0, so an already closed pipe needs no
  // special case.
  pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
  if (poll(polled, 2, timeoutMs) < 0) {
    if (errno == EINTR) return;
    throw std::runtime_error("poll failed");
  }
  std::string* sinks[2] = {&result.out, &result.err};
  for (int i = 0; i < 2; ++i) {
    // POLLHUP must count too: a pipe may end without further data, and only the read that returns
    // 0 closes it here.
    if (fds[i] < 0 || !(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[65536];
    ssize_t n = read(fds[i], buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<size_t>(n));
    } else {
      close(fds[i]);
      fds[i] = -1;
    }
  }
}

int Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& extraEnv) {
  int fds[2];
  const pid_t pid = Spawn(argv, cwd, extraEnv, fds);
  ProcessResult result;
  while (fds[0] >= 0 || fds[1] >= 0) Pump(fds, result, -1);
  result.status = Reap(pid);
  return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& cwd,
                                     const std::vector<std::string>& extraEnv) {
  pid_ = Spawn(argv, cwd, extraEnv, fds_);
}

BackgroundProcess::~BackgroundProcess() { Kill(); }

const std::string& BackgroundProcess::ReadUntil(const std::string& text,
                                                std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The whole output is searched again after each read, so a text split over two reads is still
  // found.
  while (fds_[0] >= 0 && result_.out.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // Stops at zero because a negative timeout would make poll wait without limit.
    if (left.count() <= 0) break;
    Pump(fds_, result_, static_cast<int>(left.count()));
  }
  return result_.out;
}

ProcessResult BackgroundProcess::Kill() {
  // After the first call the stored result is returned, so the destructor does nothing after an
  // explicit Kill.
  if (pid_ < 0) return result_;
  // The pid cannot belong to another process yet, since the child has not been reaped; one that
  // already ended keeps its own status.
  kill(pid_, SIGKILL);
  while (fds_[0] >= 0 || fds_[1] >= 0) Pump(fds_, result_, -1);
  result_.status = Reap(pid_);
  pid_ = -1;
  return result_;
}

}  // namespace seltobat::test
