#include "db/statement_watch.h"

namespace seltobat {

StatementWatch::StatementWatch() : thread_([this] { Watch(); }) {}

StatementWatch::~StatementWatch() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void StatementWatch::Start(int seconds) {
  {
    const std::lock_guard lock(mutex_);
    armed_ = true;
    fired_ = false;
    until_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  }
  changed_.notify_all();
}

void StatementWatch::Stop() {
  {
    const std::lock_guard lock(mutex_);
    armed_ = false;
  }
  changed_.notify_all();
}

bool StatementWatch::Fired() const {
  const std::lock_guard lock(mutex_);
  return fired_ || (armed_ && std::chrono::steady_clock::now() >= until_);
}

void StatementWatch::Enter(SQLHSTMT stmt) {
  const std::lock_guard lock(mutex_);
  current_ = stmt;
}

void StatementWatch::Leave() {
  const std::lock_guard lock(mutex_);
  current_ = SQL_NULL_HSTMT;
}

void StatementWatch::Watch() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    if (!armed_ || fired_) {
      changed_.wait(lock);
      continue;
    }
    if (changed_.wait_until(lock, until_) == std::cv_status::no_timeout) continue;
    if (!armed_ || ending_ || std::chrono::steady_clock::now() < until_) continue;
    fired_ = true;
    // ODBC lets another thread cancel a call that runs on the statement; the
    // call then fails (HY008) where the driver honours it.
    if (current_ != SQL_NULL_HSTMT) SQLCancel(current_);
  }
}

}  // namespace seltobat
