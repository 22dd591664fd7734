/*
 * Checks the field values as UTF-8 and, on request, replaces them in the run state by bytes of the
 * reader's code page. The check passes over all fields before the conversion starts, because
 * ConvertFromUtf8 expects valid UTF-8. Converted values are no longer UTF-8 in general, so the
 * conversion must not run twice on one state.
 */
#include "output/unicode_values.h"

#include <string>

#include "common/field_label.h"
#include "common/text.h"
#include "common/unicode.h"
#include "output/batch_line_error.h"
#include "output/reader_code_page.h"
#include "output/utf8_text.h"
#include "output/write_cmd_file.h"
#include "platform/code_page.h"

namespace seltobat {
namespace {

constexpr char kNoCodePage[] =
    "UNICODE=1 braucht CODEPAGE= im Abschnitt: die Codepage, in der cmd die Batchdatei liest "
    "(chcp zeigt sie)";

}  // namespace

std::string UnicodeCodePageProblem(const RunState& state) {
  // Only an empty CODEPAGE is reported here; an unknown one is left to ReaderCodePage.
  if (!state.Unicode || !CodePageKeyRead() || !state.CodePage.empty()) return {};
  return kNoCodePage;
}

void PrepareUnicodeValues(RunState& state, bool toReaderCodePage) {
  for (size_t k = 0; k < state.FieldValues.size() && k < state.FieldNames.size(); ++k) {
    const std::string_view value = WrittenPart(state.FieldValues[k]);
    const size_t at = FindInvalidUtf8(value);
    if (at == std::string::npos) continue;
    // The three bytes that encode a surrogate: a UTF-16 unit without its
    // partner as the driver gave it (or SQLite holds it).
    if (const CodePoint c = CodePointAt(value, at); c.length != 0) {
      throw BatchLineError(FieldLabel(k, state.FieldNames[k]) + ": der Wert enthaelt " +
                           CodePointName(c.value) +
                           ", eine halbe UTF-16-Ersatzfolge ohne ihr Gegenstueck; kein Zeichen, "
                           "das sich schreiben laesst");
    }
    // Bytes of the database's own that are not UTF-8 (see Query::UnicodeText).
    ThrowIfProblem(Utf8ValueProblem(k, state.FieldNames[k], value));
  }
  if (!toReaderCodePage) return;
  const BatchCodePage reader = ReaderCodePage(state);
  // Number 0 stands for a reader that is not known, which leaves no code page to convert into.
  if (reader.number() == 0) throw BatchLineError(kNoCodePage);
  for (size_t k = 0; k < state.FieldValues.size() && k < state.FieldNames.size(); ++k) {
    const std::string_view value = WrittenPart(state.FieldValues[k]);
    CodePageText converted = ConvertFromUtf8(value, reader.number());
    if (!converted.available) {
      throw BatchLineError("In die Codepage " + std::to_string(reader.number()) +
                           " kann das Programm Unicode-Zeichen nicht umsetzen (UNICODE=1)");
    }
    if (converted.missingAt != std::string::npos) {
      // missingAt is a byte offset into value, so the character can be decoded again from there
      // for the message.
      throw BatchLineError(FieldLabel(k, state.FieldNames[k]) + ": das Zeichen " +
                           CodePointName(CodePointAt(value, converted.missingAt).value) +
                           " gibt es in der Codepage " + std::to_string(reader.number()) +
                           " nicht");
    }
    // Only the part before a zero byte was converted, so the rest is dropped here. A refusal of a
    // later field leaves this one already converted.
    state.FieldValues[k] = std::move(converted.bytes);
  }
}

}  // namespace seltobat
