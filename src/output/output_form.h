// Which form the batch file takes, by its name.
#pragma once

#include <cstddef>
#include <string_view>

namespace seltobat {

enum class OutputForm {
  kCmd,         // "@echo off" and set lines, for cmd
  kPowerShell,  // a name ending in .ps1: a PowerShell script
  kPosixShell,  // a name ending in .sh: export lines for sh and bash
};

// The form for a path: its ending, in any letter case.
OutputForm OutputFormOf(std::string_view path);

// The most bytes of a value that the form can write. A column read up to one
// byte more shows a value too long without being read whole.
size_t MaxValueBytes(OutputForm form);

}  // namespace seltobat
