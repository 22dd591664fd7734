// The check's own word on a credentials file it cannot use: the check is
// another program than the tool, so not the tool's banner and usage.
#pragma once

#include <string>

namespace seltobat {

// What is wrong with the credentials file at path: that it is missing, or
// which of LOGIN, PASS, DATABASE and DB_SYSTEM is missing or empty (and a
// DB_SYSTEM that is no file name), with the record format and an example.
// Empty when the tool can use it.
std::string CredentialsProblem(const std::string& path);

}  // namespace seltobat
