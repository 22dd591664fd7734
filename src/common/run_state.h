// The values of one run, passed from step to step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace seltobat {

// 8-bit text in the caller's code page; empty is a valid value everywhere.
using Text = std::string;
// Ordered, indexed from 0; the steps only append to these.
using StringList = std::vector<Text>;

// The names are those of the product's batch jobs and configuration: the
// command line's parameters carry a prm prefix, the key value is parameter 01
// of the statement ($parm01), hence P01Parm.
struct RunState {
  std::int32_t DebugMode = 0;  // trace on when exactly 1
  Text P01Parm;                // key value, for $parm01
  Text prmSec;                 // section of the query definition file
  Text prmCmd;                 // batch file to write
  Text prmIni;                 // credentials file (the product's INI file)
  StringList ArgList;          // every argument, the program path first
  StringList FieldNames;
  StringList FieldValues;
  StringList FieldTypes;
  StringList FieldLengths;
  Text DbSys;         // database system; picks the query definition file
  Text CodePage;      // the section's CODEPAGE: the code page the batch file is read in
  Text SqlStatement;  // as assembled from the query definition
  // Where each line of SqlStatement ends: the blank after it. A line that
  // ends in a line comment gets a line feed there when the text is sent.
  std::vector<std::size_t> SqlLineEnds;
  Text SqlCopy;  // what the query step works on: the key goes into a copy, so
                 // the statement stays as the query definition gives it
  // Seconds the connection may take to open, and the statement to run (0: no
  // bound). From the query definition file, which is read before connecting.
  std::int32_t LoginTimeout = 15;
  std::int32_t StatementTimeout = 0;
  // The section's UNICODE=1: text columns are read as Unicode and written in
  // the code page that the batch file is read in.
  bool Unicode = false;
  // Unicode asked for by CODEPAGE where it names the reader's code page, not
  // by UNICODE=1: a driver that cannot give Unicode is read as its bytes,
  // which serve where they are ASCII.
  bool UnicodeByCodePage = false;
  // The pause after a trace step and after a failed statement, so that a
  // watcher can follow a run. A test that makes many runs in one process
  // sets 0.
  std::int32_t PauseMs = 100;
};

}  // namespace seltobat
