#include "output/reader_code_page.h"

#include <string>

#include "common/text.h"
#include "output/write_cmd_file.h"
#include "platform/platform.h"

namespace seltobat {

BatchCodePage ReaderCodePage(const RunState& state) {
  const unsigned console = ConsoleCodePage();
  if (console != 0) {
    if (auto known = BatchCodePage::Known(console)) return *known;
    if (IsAsciiSingleByteCodePage(console)) return BatchCodePage::SingleByte(console);
    throw BatchLineError("Die Codepage " + std::to_string(console) +
                         " der Konsole kann das Programm nicht lesen; die Batchdatei wird nicht "
                         "geschrieben");
  }
  if (state.CodePage.empty()) return BatchCodePage::Any();
  const Digits digits = LeadingDigits(state.CodePage);
  if (state.CodePage.size() <= 5 && digits.count == state.CodePage.size()) {
    if (auto known = BatchCodePage::Known(static_cast<unsigned>(digits.value))) return *known;
  }
  throw BatchLineError("CODEPAGE=" + state.CodePage +
                       ": diese Codepage kennt das Programm nicht; die Batchdatei wird nicht "
                       "geschrieben");
}

}  // namespace seltobat
