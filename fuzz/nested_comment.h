// The end of a /* */ comment in a database that nests them, as PostgreSQL
// and SQL Server do: shared by the fuzz targets' SQL readers.
#pragma once

#include <algorithm>
#include <string_view>

namespace seltobat::fuzz {

// `from` is just past the opening "/*"; the result is just past the "*/"
// that closes it, or the end of the statement.
inline size_t NestedCommentEnd(std::string_view sql, size_t from) {
  int depth = 1;
  size_t end = from;
  while (depth > 0 && end < sql.size()) {
    if (sql.substr(end).starts_with("/*")) {
      ++depth;
      end += 2;
    } else if (sql.substr(end).starts_with("*/")) {
      --depth;
      end += 2;
    } else {
      ++end;
    }
  }
  return std::min(end, sql.size());
}

}  // namespace seltobat::fuzz
