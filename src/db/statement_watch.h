// A bound on the waits of a connection that no timeout of the driver's covers
// (preparing and describing, which wait for a lock as long as the database
// lets them): a watching thread cancels the statement that the connection is
// working on when the bound runs out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "db/odbc.h"

namespace seltobat {

class StatementWatch {
 public:
  StatementWatch();
  ~StatementWatch();
  StatementWatch(const StatementWatch&) = delete;
  StatementWatch& operator=(const StatementWatch&) = delete;

  // The bound for what follows, from now on, until Stop.
  void Start(int seconds);
  void Stop();
  // Whether the bound ran out since Start (a statement was cancelled then, or
  // none was running).
  bool Fired() const;

  // Around each call on stmt that may wait; the data module calls these.
  void Enter(SQLHSTMT stmt);
  void Leave();

 private:
  void Watch();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool fired_ = false;
  bool ending_ = false;
  std::chrono::steady_clock::time_point until_;
  SQLHSTMT current_ = SQL_NULL_HSTMT;
  std::thread thread_;  // last: starts once the members above are there
};

// Enter and Leave for the scope of one call; nothing without a watch.
class WatchedCall {
 public:
  WatchedCall(StatementWatch* watch, SQLHSTMT stmt) : watch_(watch) {
    if (watch_) watch_->Enter(stmt);
  }
  ~WatchedCall() {
    if (watch_) watch_->Leave();
  }
  WatchedCall(const WatchedCall&) = delete;
  WatchedCall& operator=(const WatchedCall&) = delete;

 private:
  StatementWatch* watch_;
};

}  // namespace seltobat
