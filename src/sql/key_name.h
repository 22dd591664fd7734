// The names of the numbered keys of a query definition, by which the reports
// name a line of the statement (SQL003) or a field.
#pragma once

#include <string>

namespace seltobat {

// A numbered key of a query definition: prefix and index padded with zeros to
// width ("SQL", 3, 7 gives SQL007; "FTYP", 2, 12 gives FTYP12).
std::string KeyName(const char* prefix, int width, int index);

}  // namespace seltobat
