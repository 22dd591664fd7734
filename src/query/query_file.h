// Finding the query definition file as Windows would: names that differ only
// in the letter case of a to z name the same file.
#pragma once

#include <string>
#include <vector>

namespace seltobat {

struct QueryFileFound {
  std::string path;  // the file to read; empty when none is found
  // Where the exact name is missing and more than one file of its folder
  // matches it but for letter case: those files (none is taken).
  std::vector<std::string> alike;
};

// The file of path itself; where it is missing (on a system whose names
// differ by letter case), the one file of its folder whose name differs only
// in the letter case of a to z.
QueryFileFound FindQueryFile(const std::string& path);

// The trace line for a file that was not found: the path looked for, and the
// files that matched it but for letter case.
std::string MissingQueryFileLine(const std::string& path, const QueryFileFound& found);

}  // namespace seltobat
