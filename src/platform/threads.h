// Threads where the tool needs them besides the deadline's: seltobat-check's
// watch and its one thread per section. The MinGW-w64 runtime of the Windows
// build has no std::thread: each system has its form.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace seltobat {

// A lock for what threads share.
class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  void Enter();
  void Leave();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Locked {
 public:
  explicit Locked(Lock& lock) : lock_(lock) { lock_.Enter(); }
  ~Locked() { lock_.Leave(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  Lock& lock_;
};

// A signal that one thread raises and another waits for; a wait takes the
// signal down again.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void Raise();
  // True when the signal was raised within the time.
  bool WaitFor(std::chrono::milliseconds time);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs work on a thread of its own that nobody joins: whatever it uses must
// be its own (held by shared pointers). False when no thread could be started.
bool StartThread(std::function<void()> work);

}  // namespace seltobat
