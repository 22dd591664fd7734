// How a value is written into a "set NAME=value" line of a Windows batch file
// so that running the line sets exactly the value.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// "%" doubled; ^ & | < > and " behind a caret; CR, LF and Ctrl-Z (byte 26)
// become one blank each, so the variable keeps to its line and nothing after
// them runs as a command; a zero byte ends the value.
std::string EncodeBatchText(std::string_view text);
// The same, appended to out.
void AppendBatchText(std::string& out, std::string_view text);
// The length of the encoded text, without building it.
size_t EncodedBatchLength(std::string_view text);

// cmd.exe reads at most this many characters of a batch line.
constexpr size_t kMaxBatchLine = 8191;

}  // namespace seltobat
