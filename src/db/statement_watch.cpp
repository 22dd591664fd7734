/*
 * A thread started by the constructor waits until the bound held in State runs out, then cancels
 * the statement registered at that moment. Start and Stop set and lift the bound and wake the
 * thread, while Enter and Leave tell it what there is to cancel. The thread holds its own
 * reference to State, so the destructor only sets ending and need not wait for it.
 */
#include "db/statement_watch.h"

#include <chrono>

#include "db/odbc_statement.h"
#include "platform/threads.h"

namespace seltobat {

using Clock = std::chrono::steady_clock;

struct StatementWatch::State {
  Lock lock;
  Signal changed;
  bool armed = false;
  bool fired = false;
  bool ending = false;
  Clock::time_point until;
  SQLHSTMT current = SQL_NULL_HSTMT;
};

namespace {

void Watch(StatementWatch::State& state) {
  for (;;) {
    std::chrono::milliseconds wait = std::chrono::hours(1);
    {
      const Locked locked(state.lock);
      if (state.ending) return;
      const Clock::time_point now = Clock::now();
      if (state.armed && !state.fired) {
        if (now >= state.until) {
          // Set once per Start, so one bound cancels at most one call. The lock stays held during
          // the cancel, so Leave cannot return before it is done.
          state.fired = true;
          // ODBC lets another thread cancel a call that runs on the
          // statement; the call then fails (HY008) where the driver honours it.
          if (state.current != SQL_NULL_HSTMT) odbc::Cancel(state.current);
          continue;
        }
        // The cast rounds down: 2.7 ms left become 2, plus 1 makes 3, so the thread does not wake
        // just short of the bound and spin on waits of zero.
        wait = std::chrono::duration_cast<std::chrono::milliseconds>(state.until - now) +
               std::chrono::milliseconds(1);
      }
    }
    state.changed.WaitFor(wait);
  }
}

}  // namespace

StatementWatch::StatementWatch() : state_(std::make_shared<State>()) {
  // Without a thread the bound is still known (Fired), only nothing cancels.
  StartThread([state = state_] { Watch(*state); });
}

StatementWatch::~StatementWatch() {
  {
    const Locked locked(state_->lock);
    state_->ending = true;
  }
  state_->changed.Raise();
}

void StatementWatch::Start(int seconds) {
  {
    const Locked locked(state_->lock);
    state_->armed = true;
    state_->fired = false;
    state_->until = Clock::now() + std::chrono::seconds(seconds);
  }
  state_->changed.Raise();
}

void StatementWatch::Stop() {
  {
    const Locked locked(state_->lock);
    state_->armed = false;
  }
  state_->changed.Raise();
}

bool StatementWatch::Fired() const {
  const Locked locked(state_->lock);
  // The clock test answers even before the thread has woken; after Stop only fired counts.
  return state_->fired || (state_->armed && Clock::now() >= state_->until);
}

void StatementWatch::Enter(SQLHSTMT stmt) {
  const Locked locked(state_->lock);
  state_->current = stmt;
}

void StatementWatch::Leave() {
  const Locked locked(state_->lock);
  state_->current = SQL_NULL_HSTMT;
}

}  // namespace seltobat
