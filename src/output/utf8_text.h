// The check of the values that the shell forms take as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// Where text stops being UTF-8 (a lone surrogate's three bytes included);
// npos when it is UTF-8 throughout.
size_t FindInvalidUtf8(std::string_view text);

// The message for field k whose value is not UTF-8, naming the first byte that
// is not (counted from 1); empty when it is.
std::string Utf8ValueProblem(size_t k, const std::string& name, std::string_view value);

}  // namespace seltobat
