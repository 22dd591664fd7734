#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/deadline.h"

// A timer of the process's own whose signal ends the run, not a thread that
// waits: a second thread costs every run its start, wake-ups, and at the end
// a wait until the system has scheduled it to die; on a busy machine that is
// a few per cent of a short run. The handler only writes the report and ends
// the process, both safe in a signal handler. The run prints nothing while it
// waits for the database, and what it printed before is flushed when a
// deadline is set, so the report comes after it as before.
namespace seltobat {
namespace {

struct Watch {
  timer_t timer{};
  bool created = false;
  std::string report;
  int status = 0;
};

// Never destroyed: the signal may come while the process ends.
Watch& TheWatch() {
  alignas(Watch) static unsigned char storage[sizeof(Watch)];
  static Watch* const watch = new (storage) Watch;
  return *watch;
}

// A real-time signal: no driver's own use of SIGALRM can take it.
int DeadlineSignal() { return SIGRTMIN; }

void Overdue(int) {
  const Watch& watch = TheWatch();
  const char* data = watch.report.data();
  size_t left = watch.report.size();
  while (left > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    data += written;
    left -= static_cast<size_t>(written);
  }
  _exit(watch.status);
}

void Arm(Watch& watch, int seconds) {
  itimerspec when{};
  when.it_value.tv_sec = seconds;
  timer_settime(watch.timer, 0, &when, nullptr);
}

}  // namespace

void SetDeadline(int seconds, std::string report, int status) {
  Watch& watch = TheWatch();
  if (!watch.created) {
    struct sigaction action {};
    action.sa_handler = Overdue;
    sigemptyset(&action.sa_mask);
    sigaction(DeadlineSignal(), &action, nullptr);
    // A parent may have started the process with the signal blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, DeadlineSignal());
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = DeadlineSignal();
    watch.created = timer_create(CLOCK_MONOTONIC, &event, &watch.timer) == 0;
    if (!watch.created) return;  // the drivers' own bounds are left
  } else {
    Arm(watch, 0);  // the handler must not read the report while it changes
  }
  std::fflush(stdout);
  watch.report = std::move(report);
  watch.status = status;
  Arm(watch, seconds);
}

void DropDeadline() {
  Watch& watch = TheWatch();
  if (watch.created) Arm(watch, 0);
}

}  // namespace seltobat
