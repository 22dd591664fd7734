// A bound on the waits of a connection that no timeout of the driver's covers
// (preparing and describing, which wait for a lock as long as the database
// lets them): a watching thread cancels the statement that the connection is
// working on when the bound runs out.
#pragma once

#include <memory>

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

  struct State;

 private:
  std::shared_ptr<State> state_;  // shared with the watching thread, which outlives it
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
