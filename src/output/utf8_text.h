// The check of the values that the shell forms take as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// The message for field k whose value is not UTF-8, naming the first byte that
// is not (counted from 1); empty when it is.
std::string Utf8ValueProblem(size_t k, const std::string& name, std::string_view value);

}  // namespace seltobat
