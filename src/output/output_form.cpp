#include "output/output_form.h"

#include "common/text.h"
#include "output/batch_encoding.h"
#include "output/posix_shell_file.h"
#include "output/powershell_file.h"

namespace seltobat {

namespace {

bool EndsWith(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         EqualsIgnoringCase(path.substr(path.size() - ending.size()), ending);
}

}  // namespace

OutputForm OutputFormOf(std::string_view path) {
  if (EndsWith(path, ".ps1")) return OutputForm::kPowerShell;
  if (EndsWith(path, ".sh")) return OutputForm::kPosixShell;
  return OutputForm::kCmd;
}

size_t MaxValueBytes(OutputForm form) {
  switch (form) {
    case OutputForm::kPowerShell:
      // A UTF-16 code unit takes at most three bytes of UTF-8.
      return 3 * kMaxPowerShellValue;
    case OutputForm::kPosixShell:
      return kMaxPosixEnvironmentString - 2;  // "N=" at the least
    case OutputForm::kCmd:
      break;
  }
  return kMaxBatchLine;
}

}  // namespace seltobat
