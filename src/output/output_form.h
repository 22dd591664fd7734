// The forms the batch file takes, in one table that the writer and the check
// both ask: what picks each form, how it is written, which names it cannot
// set and which variables of its reader a field would replace.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/run_state.h"

namespace seltobat {

enum class OutputForm {
  kCmd,         // "@echo off" and set lines, for cmd
  kPowerShell,  // a name ending in .ps1: a PowerShell script
  kPosixShell,  // a name ending in .sh: export lines for sh and bash
};

struct OutputFormRow {
  OutputForm form;
  // The file name's ending that picks it, in any letter case; empty for the
  // form of every other name.
  std::string_view ending;
  // How the check names the form before a problem that only this form has;
  // empty for the form the tool was made for, whose problems are errors.
  std::string_view shown;
  // The most bytes of a value that the form can write. A column read up to
  // one byte more shows a value too long without being read whole.
  size_t maxValueBytes;
  // The whole file for the run, or BatchLineError for a field it cannot write.
  std::string (*content)(const RunState& state);
  // The refusal of field k (from 0) for its name alone, in every code page;
  // empty where the form can set it.
  std::string (*nameProblem)(size_t k, const std::string& name);
  // Variables that the form's reader relies on, upper case as the tool's
  // names are, and how a note names that reader.
  std::span<const std::string_view> reliedOn;
  std::string_view reader;
};

// Every form, cmd first.
const std::array<OutputFormRow, 3>& OutputForms();

// The form for a path, by its ending.
const OutputFormRow& OutputFormFor(std::string_view path);
inline OutputForm OutputFormOf(std::string_view path) { return OutputFormFor(path).form; }

}  // namespace seltobat
