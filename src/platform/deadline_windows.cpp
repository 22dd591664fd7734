#include <windows.h>

#include <cstdio>
#include <new>

#include "platform/deadline.h"

// Win32 threads: the MinGW-w64 runtime here has no std::thread.
namespace seltobat {
namespace {

struct Watch {
  Watch() {
    InitializeCriticalSection(&lock);
    changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
  CRITICAL_SECTION lock;
  HANDLE changed;
  bool armed = false;
  ULONGLONG due = 0;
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

DWORD WINAPI Watcher(LPVOID parameter) {
  Watch& watch = *static_cast<Watch*>(parameter);
  for (;;) {
    EnterCriticalSection(&watch.lock);
    const ULONGLONG now = GetTickCount64();
    if (watch.armed && now >= watch.due) {
      std::fwrite(watch.report.data(), 1, watch.report.size(), stdout);
      std::fflush(stdout);
      // Not ExitProcess: the run's thread may hold a lock inside the driver
      // that detaching its DLL would wait for.
      TerminateProcess(GetCurrentProcess(), static_cast<UINT>(watch.status));
    }
    const DWORD wait = watch.armed ? static_cast<DWORD>(watch.due - now) : INFINITE;
    LeaveCriticalSection(&watch.lock);
    WaitForSingleObject(watch.changed, wait);
  }
}

}  // namespace

void SetDeadline(int seconds, std::string report, int status) {
  Watch& watch = TheWatch();
  EnterCriticalSection(&watch.lock);
  watch.armed = true;
  watch.due = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  watch.report = std::move(report);
  watch.status = status;
  if (!watch.started) {
    HANDLE thread = CreateThread(nullptr, 0, Watcher, &watch, 0, nullptr);
    if (thread) CloseHandle(thread);
    watch.started = true;
  }
  LeaveCriticalSection(&watch.lock);
  SetEvent(watch.changed);
}

void DropDeadline() {
  Watch& watch = TheWatch();
  EnterCriticalSection(&watch.lock);
  watch.armed = false;
  LeaveCriticalSection(&watch.lock);
  SetEvent(watch.changed);
}

}  // namespace seltobat
