/*
 * Settles the code page in which the batch file will be read: the console's number where the
 * platform reports one, otherwise the section's CODEPAGE. SectionCodePage is the single judge of a
 * CODEPAGE value, so CodePageProblem and ReaderCodePage refuse the same ones.
 */
#include "output/reader_code_page.h"

#include <optional>
#include <string>

#include "common/code_page_number.h"
#include "output/write_cmd_file.h"
#include "platform/platform.h"

namespace seltobat {

namespace {

// The section's CODEPAGE as the tool reads it where no console says; nothing
// for a code page it does not know.
std::optional<BatchCodePage> SectionCodePage(const std::string& codePage) {
  // An empty value is accepted as Any; nullopt is left for a value that is refused.
  if (codePage.empty()) return BatchCodePage::Any();
  if (const std::optional<unsigned> number = CodePageNumber(codePage)) {
    return BatchCodePage::Known(*number);
  }
  return std::nullopt;
}

}  // namespace

bool CodePageKeyRead() { return ConsoleCodePage() == 0; }

std::string CodePageProblem(const std::string& codePage) {
  if (SectionCodePage(codePage)) return {};
  std::string known;
  for (const unsigned number : BatchCodePage::KnownNumbers()) {
    known += (known.empty() ? "" : ", ") + std::to_string(number);
  }
  return "CODEPAGE=" + codePage +
         ": diese Codepage kennt das Programm nicht; die Batchdatei wird nicht geschrieben "
         "(bekannt sind " +
         known + "; UTF-8 ist 65001)";
}

BatchCodePage ReaderCodePage(const RunState& state) {
  const unsigned console = ConsoleCodePage();
  if (console != 0) {
    // The single-byte form is the fallback for a console number that Known lacks; any other number
    // is refused.
    if (auto known = BatchCodePage::Known(console)) return *known;
    if (IsAsciiSingleByteCodePage(console)) return BatchCodePage::SingleByte(console);
    throw BatchLineError("Die Codepage " + std::to_string(console) +
                         " der Konsole kann das Programm nicht lesen; die Batchdatei wird nicht "
                         "geschrieben");
  }
  if (std::optional<BatchCodePage> read = SectionCodePage(state.CodePage)) return *read;
  // Reached only when SectionCodePage gave nothing, so the message is not empty.
  throw BatchLineError(CodePageProblem(state.CodePage));
}

}  // namespace seltobat
