/*
 * Builds the lock, the signal and detached threads on the C++ standard library. A raise is kept in
 * a flag under the signal's mutex, so one that comes before the wait is not lost.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/threads.h"

namespace seltobat {

struct Lock::Impl {
  std::mutex mutex;
};

Lock::Lock() : impl_(std::make_unique<Impl>()) {}
Lock::~Lock() = default;
void Lock::Enter() { impl_->mutex.lock(); }
void Lock::Leave() { impl_->mutex.unlock(); }

struct Signal::Impl {
  std::mutex mutex;
  std::condition_variable changed;
  bool raised = false;
};

Signal::Signal() : impl_(std::make_unique<Impl>()) {}
Signal::~Signal() = default;

void Signal::Raise() {
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->raised = true;
  }
  impl_->changed.notify_all();
}

bool Signal::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock lock(impl_->mutex);
  // The predicate ignores spurious wakeups. Clearing the flag under the same mutex makes several
  // raises before one wait count once.
  const bool raised = impl_->changed.wait_for(lock, time, [this] { return impl_->raised; });
  impl_->raised = false;
  return raised;
}

bool StartThread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace seltobat
