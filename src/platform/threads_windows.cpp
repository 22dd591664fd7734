/*
 * Builds the lock, the signal and detached threads on Win32 critical sections, events and
 * CreateThread.
 */
#include <windows.h>

#include "platform/threads.h"

// Win32 threads: the MinGW-w64 runtime here has no std::thread.
namespace seltobat {

struct Lock::Impl {
  Impl() { InitializeCriticalSection(&section); }
  ~Impl() { DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};

Lock::Lock() : impl_(std::make_unique<Impl>()) {}
Lock::~Lock() = default;
void Lock::Enter() { EnterCriticalSection(&impl_->section); }
void Lock::Leave() { LeaveCriticalSection(&impl_->section); }

struct Signal::Impl {
  // The first FALSE asks for an auto-reset event: a successful wait takes the signal down itself
  // and lets one waiter through. The second has it start unsignaled.
  Impl() : event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Impl() {
    if (event) CloseHandle(event);
  }
  HANDLE event;
};

Signal::Signal() : impl_(std::make_unique<Impl>()) {}
Signal::~Signal() = default;
void Signal::Raise() { SetEvent(impl_->event); }

bool Signal::WaitFor(std::chrono::milliseconds time) {
  const auto count = time.count() < 0 ? 0 : time.count();
  // INFINITE would wait without end, so longer times are capped one below it; a negative time
  // became 0 above and only polls.
  const DWORD wait =
      count >= static_cast<long long>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(count);
  return WaitForSingleObject(impl_->event, wait) == WAIT_OBJECT_0;
}

namespace {

DWORD WINAPI Run(LPVOID parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

}  // namespace

bool StartThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  HANDLE thread = CreateThread(nullptr, 0, Run, owned.get(), 0, nullptr);
  if (!thread) return false;
  static_cast<void>(owned.release());  // the thread owns it now
  // Closing the handle does not end the thread; Run deletes the work when it is done.
  CloseHandle(thread);
  return true;
}

}  // namespace seltobat
