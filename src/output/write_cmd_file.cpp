#include "output/write_cmd_file.h"

#include "common/text.h"
#include "output/atomic_file.h"
#include "output/batch_encoding.h"

namespace seltobat {

std::string BatchFileContent(const StringList& names, const StringList& values) {
  std::string content = "@echo off\r\n";
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    // set takes everything up to the first "=" as the name, a leading quote
    // changes how it reads the whole line, and a leading "/" makes a switch of
    // it ("set /A" would evaluate the value as arithmetic).
    if (name.find('=') != std::string::npos || name.starts_with('"') || name.starts_with('/')) {
      throw BatchLineError("Feld " + std::to_string(k + 1) + ": der Name '" + name +
                           "' kann nicht mit set gesetzt werden");
    }
    // A value that alone is longer than a line (up to a zero byte, which ends
    // it) may have been read only so far: its line length is not known.
    const std::string& value = values.at(k);
    if (WrittenPart(value).size() > kMaxBatchLine) {
      throw BatchLineError("Feld " + std::to_string(k + 1) + " (" + name +
                           "): die Zeile waere mehr als " + std::to_string(kMaxBatchLine) +
                           " Zeichen lang, erlaubt sind " + std::to_string(kMaxBatchLine));
    }
    // Measured first: a value too long for the line is refused before it is encoded.
    const size_t length = 4 + EncodedBatchLength(name) + 1 + EncodedBatchLength(values.at(k));
    if (length > kMaxBatchLine) {
      throw BatchLineError("Feld " + std::to_string(k + 1) + " (" + name + "): die Zeile waere " +
                           std::to_string(length) + " Zeichen lang, erlaubt sind " +
                           std::to_string(kMaxBatchLine));
    }
    content.append("set ");
    AppendBatchText(content, name);
    content.append("=");
    AppendBatchText(content, values[k]);
    content.append("\r\n");
  }
  return content;
}

void WriteCmdFile(const RunState& state) {
  const std::string content = BatchFileContent(state.FieldNames, state.FieldValues);
  AtomicFile file(state.prmCmd);
  file.Write(content);
  file.Commit();
}

}  // namespace seltobat
