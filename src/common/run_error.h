// Errors that end a run: each knows its exit status and its console report.
#pragma once

#include <stdexcept>
#include <string>

#include "common/exit_status.h"

namespace seltobat {

class RunError : public std::runtime_error {
 public:
  // what() is the error's own text; report() is what the console shows.
  RunError(int status, const std::string& message, std::string report)
      : std::runtime_error(message), status_(status), report_(std::move(report)) {}

  int status() const noexcept { return status_; }
  const std::string& report() const noexcept { return report_; }

 private:
  int status_;
  std::string report_;
};

}  // namespace seltobat
