// The values of one run, passed from step to step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seltobat {

// 8-bit text in the caller's code page; empty is a valid value everywhere.
using Text = std::string;
// Ordered, indexed from 0; the steps only append to these.
using StringList = std::vector<Text>;

struct RunState {
  std::int32_t DebugMode = 0;  // trace on when exactly 1
  Text P01Parm;                // key value
  Text prmSec;                 // section of the query definition file
  Text prmCmd;                 // batch file to write
  Text prmIni;                 // credentials file
  StringList ArgList;          // every argument, the program path first
  StringList FieldNames;
  StringList FieldValues;
  StringList FieldTypes;
  StringList FieldLengths;
  Text DbSys;         // database system; picks the query definition file
  Text SqlStatement;  // as assembled from the query definition
  Text SqlCopy;       // what the query step works on
};

}  // namespace seltobat
