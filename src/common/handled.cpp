/*
 * Tries the handlers from RunError, itself a std::exception, down to the catch-all, so a RunError
 * keeps its own report and status and other errors give kStatusUnexpected.
 */
#include "common/handled.h"

#include <exception>
#include <string>

#include "common/console.h"
#include "common/exit_status.h"
#include "common/run_error.h"

namespace seltobat {

int Handled(const std::function<int()>& steps) {
  try {
    return steps();
  } catch (const RunError& error) {
    Print(error.report());
    return error.status();
  } catch (const std::exception& error) {
    Print("Unerwarteter Fehler: " + std::string(error.what()) + "\n\n");
  } catch (...) {
    Print("Unerwarteter Fehler\n\n");
  }
  return kStatusUnexpected;
}

}  // namespace seltobat
