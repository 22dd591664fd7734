#include "output/write_cmd_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "common/field_label.h"
#include "common/text.h"
#include "common/unicode.h"
#include "output/atomic_file.h"
#include "output/output_form.h"
#include "output/posix_shell_file.h"
#include "output/powershell_file.h"
#include "output/reader_code_page.h"

namespace seltobat {
namespace {

// set takes everything up to the first "=" as the name. It skips blanks, tabs
// and cmd's other separators before it looks for a switch ("/A" would
// evaluate the value as arithmetic), and a leading quote changes how it reads
// the whole line.
std::string SetNameProblem(size_t k, const std::string& name) {
  const size_t first = name.find_first_not_of(" \t,;=");
  if (name.find('=') != std::string::npos ||
      (first != std::string::npos && (name[first] == '"' || name[first] == '/'))) {
    return FieldNameLabel(k, name) + " kann nicht mit set gesetzt werden";
  }
  return {};
}

std::string CharacterProblem(size_t k, const std::string& name, const std::string& text,
                             const char* what, const BatchCodePage& codePage) {
  const size_t at = FindBrokenCharacter(text, codePage);
  if (at == std::string::npos) return {};
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
  const std::string where = std::string(what) + " an Stelle " + std::to_string(at + 1);
  if (codePage.number() == 0 && FindInvalidUtf8(WrittenPart(text)) == std::string::npos) {
    // UTF-8 text: the byte ends a character (every byte but the last is
    // followed by another above 127). Counted and shown as characters.
    size_t start = at;
    while ((static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
    const auto starts = [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; };
    const size_t position =
        1 + static_cast<size_t>(std::count_if(
                text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), starts));
    return FieldLabel(k, name) + ": das Zeichen '" + text.substr(start, at + 1 - start) + "' " +
           what + " an Stelle " + std::to_string(position) +
           " steht am Ende oder vor einem Sonderzeichen; cmd verbindet seine Bytes in "
           "Codepages mit Doppelbyte-Zeichen mit dem Folgenden (die Codepage des Lesers mit "
           "CODEPAGE= und UNICODE=1 im Abschnitt angeben, oder CODEPAGE=65001, wenn der Job "
           "chcp 65001 ausfuehrt)";
  }
  if (codePage.number() == 0) {
    return FieldLabel(k, name) + ": das Byte " + byte + " " + where +
           " steht am Ende oder vor einem Sonderzeichen; cmd verbindet es in "
           "Codepages mit Doppelbyte-Zeichen mit dem Folgenden (die Codepage "
           "des Lesers mit CODEPAGE= im Abschnitt angeben)";
  }
  return FieldLabel(k, name) + ": das Byte " + byte + " " + where + " beginnt in der Codepage " +
         std::to_string(codePage.number()) + " ein Zeichen ohne gueltiges zweites Byte";
}

std::string LineLengthProblem(size_t k, const std::string& name, size_t length) {
  if (length <= kMaxBatchLine) return {};
  return FieldLabel(k, name) + ": die Zeile waere " + std::to_string(length) +
         " Zeichen lang, erlaubt sind " + std::to_string(kMaxBatchLine);
}

size_t LineLength(const std::string& name, const std::string& value,
                  const BatchCodePage& codePage) {
  return 4 + EncodedBatchLength(name, codePage) + 1 + EncodedBatchLength(value, codePage);
}

void ThrowIf(const std::string& problem) {
  if (!problem.empty()) throw BatchLineError(problem);
}

}  // namespace

std::string BatchFileContent(const StringList& names, const StringList& values,
                             const BatchCodePage& codePage) {
  std::string content = "@echo off\r\n";
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    ThrowIf(SetNameProblem(k, name));
    // A value that alone is longer than a line (up to a zero byte, which ends
    // it) may have been read only so far: its line length is not known.
    const std::string& value = values.at(k);
    if (WrittenPart(value).size() > kMaxBatchLine) {
      throw BatchLineError(FieldLabel(k, name) + ": die Zeile waere mehr als " +
                           std::to_string(kMaxBatchLine) + " Zeichen lang, erlaubt sind " +
                           std::to_string(kMaxBatchLine));
    }
    ThrowIf(CharacterProblem(k, name, name, "im Namen", codePage));
    ThrowIf(CharacterProblem(k, name, value, "im Wert", codePage));
    // Measured first: a value too long for the line is refused before it is
    // encoded. Bytes are counted: a character is never fewer.
    ThrowIf(LineLengthProblem(k, name, LineLength(name, value, codePage)));
    content.append("set ");
    AppendBatchText(content, name, codePage);
    content.append("=");
    AppendBatchText(content, value, codePage);
    content.append("\r\n");
  }
  return content;
}

std::string NameProblem(size_t k, const std::string& name, const BatchCodePage& codePage) {
  std::string problem = SetNameProblem(k, name);
  if (problem.empty()) problem = CharacterProblem(k, name, name, "im Namen", codePage);
  if (problem.empty()) problem = LineLengthProblem(k, name, LineLength(name, "", codePage));
  return problem;
}

void WriteCmdFile(const RunState& state) {
  const std::string content = OutputFormFor(state.prmCmd).content(state);
  AtomicFile file(state.prmCmd);
  file.Write(content);
  file.Commit();
}

}  // namespace seltobat
