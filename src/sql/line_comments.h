// Statement lines are joined with a blank: a line that ends inside a line
// comment would take the lines after it into the comment. The text sent ends
// such a comment with a line feed in place of that blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sql/sql_lexer.h"

namespace seltobat {

// The blanks among lineEnds (the blank after each line, in order) that fall
// inside a line comment under the reader, each read after the earlier ones
// became line feeds.
std::vector<size_t> CommentLineEnds(const SqlReader& reader, std::string_view statement,
                                    const std::vector<size_t>& lineEnds);

// The statement with a line feed at each of those places.
std::string WithLineFeeds(std::string_view statement, const std::vector<size_t>& places);

// Where the readers do not agree which lines end in a comment: the index (from
// 0) of the first line they read differently; npos where they agree, and then
// `places` holds what they read.
size_t DisagreeingLine(const std::vector<SqlReader>& readers, std::string_view statement,
                       const std::vector<size_t>& lineEnds, std::vector<size_t>& places);

}  // namespace seltobat
