#include "output/powershell_file.h"

#include <string_view>

#include "common/field_label.h"
#include "common/text.h"
#include "common/unicode.h"
#include "output/batch_line_error.h"
#include "output/utf8_text.h"

namespace seltobat {
namespace {

// Windows PowerShell reads a script without a byte order mark in the ANSI
// code page.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// PowerShell ends a single-quoted string at any of these, and reads two in a
// row as the second: U+0027 and U+2018 to U+201B.
size_t SingleQuoteLength(std::string_view text, size_t at) {
  if (text[at] == '\'') return 1;
  if (text.substr(at, 2) == "\xE2\x80" && at + 2 < text.size()) {
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (third >= 0x98 && third <= 0x9B) return 3;
  }
  return 0;
}

// A single-quoted string that PowerShell reads as exactly text: every quote
// doubled, everything else (CR and LF too) as it is.
void AppendPowerShellQuoted(std::string& out, std::string_view text) {
  out += '\'';
  for (size_t at = 0; at < text.size();) {
    if (const size_t quote = SingleQuoteLength(text, at)) {
      out.append(text.substr(at, quote));
      out.append(text.substr(at, quote));
      at += quote;
    } else {
      out += text[at++];
    }
  }
  out += '\'';
}

std::string PowerShellValueProblem(size_t k, const std::string& name, std::string_view value) {
  const std::string limit = std::to_string(kMaxPowerShellValue);
  // More bytes than any value that fits: it may have been read only so far.
  if (value.size() > 3 * kMaxPowerShellValue) {
    return FieldLabel(k, name) + ": der Wert waere mehr als " + limit +
           " Zeichen lang, erlaubt sind " + limit;
  }
  std::string problem = Utf8ValueProblem(k, name, value);
  if (problem.empty() && Utf16Length(value) > kMaxPowerShellValue) {
    problem = FieldLabel(k, name) + ": der Wert waere " + std::to_string(Utf16Length(value)) +
              " Zeichen lang, erlaubt sind " + limit;
  }
  return problem;
}

}  // namespace

std::string PowerShellNameProblem(size_t k, const std::string& name) {
  const char* reason = nullptr;
  if (name.empty()) {
    reason = "er ist leer";
  } else if (name.find('=') != std::string::npos) {
    reason = "er enthaelt =";
  } else if (name.find('\0') != std::string::npos) {
    reason = "er enthaelt ein Null-Byte";
  } else if (name.size() > kMaxPowerShellValue) {
    reason = "er ist zu lang";
  } else {
    for (const char c : name) {
      if (static_cast<unsigned char>(c) >= 0x80) reason = "nur ASCII-Zeichen sind erlaubt";
    }
  }
  if (reason == nullptr) return {};
  // A zero byte would end the message: the name is shown up to it.
  return FieldNameLabel(k, WrittenPart(name)) +
         " kann nicht mit SetEnvironmentVariable gesetzt werden (" + reason + ")";
}

std::string PowerShellFileContent(const StringList& names, const StringList& values) {
  std::string content(kByteOrderMark);
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    const std::string_view value = WrittenPart(values.at(k));
    ThrowIfProblem(PowerShellNameProblem(k, name));
    ThrowIfProblem(PowerShellValueProblem(k, name, value));
    // An empty value removes the variable, as "set NAME=" does in cmd.
    content.append("[Environment]::SetEnvironmentVariable(");
    AppendPowerShellQuoted(content, name);
    content.append(", ");
    AppendPowerShellQuoted(content, value);
    content.append(", 'Process')\r\n");
  }
  return content;
}

}  // namespace seltobat
