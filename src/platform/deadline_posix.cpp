#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "platform/deadline.h"

namespace seltobat {
namespace {

struct Watch {
  std::mutex lock;
  std::condition_variable changed;
  bool armed = false;
  std::chrono::steady_clock::time_point due;
  std::string report;
  int status = 0;
  bool started = false;
};

// Never destroyed: its thread may still wait on it while the process ends.
Watch& TheWatch() {
  alignas(Watch) static unsigned char storage[sizeof(Watch)];
  static Watch* const watch = new (storage) Watch;
  return *watch;
}

[[noreturn]] void Watcher(Watch& watch) {
  std::unique_lock<std::mutex> held(watch.lock);
  for (;;) {
    if (!watch.armed) {
      watch.changed.wait(held);
    } else if (watch.changed.wait_until(held, watch.due) == std::cv_status::timeout &&
               watch.armed && std::chrono::steady_clock::now() >= watch.due) {
      std::fwrite(watch.report.data(), 1, watch.report.size(), stdout);
      std::fflush(stdout);
      std::_Exit(watch.status);
    }
  }
}

}  // namespace

void SetDeadline(int seconds, std::string report, int status) {
  Watch& watch = TheWatch();
  std::lock_guard<std::mutex> held(watch.lock);
  watch.armed = true;
  watch.due = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  watch.report = std::move(report);
  watch.status = status;
  if (!watch.started) {
    std::thread(Watcher, std::ref(watch)).detach();
    watch.started = true;
  }
  watch.changed.notify_all();
}

void DropDeadline() {
  Watch& watch = TheWatch();
  std::lock_guard<std::mutex> held(watch.lock);
  watch.armed = false;
  watch.changed.notify_all();
}

}  // namespace seltobat
