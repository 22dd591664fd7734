#include "sql/line_comments.h"

#include <algorithm>

namespace seltobat {

std::vector<size_t> CommentLineEnds(const SqlReader& reader, std::string_view statement,
                                    const std::vector<size_t>& lineEnds) {
  std::string text(statement);
  std::vector<size_t> places;
  LexState state;
  state.lineEnds = &lineEnds;
  size_t pos = 0;
  size_t lastLiteral = std::string::npos;  // a literal that a line break may continue
  while (pos < text.size()) {
    const SqlToken token = NextToken(reader, text, pos, state);
    pos = token.end;
    if (token.kind == TokenKind::kLiteral && token.quote == '\'') lastLiteral = token.begin;
    size_t place = std::string::npos;
    if (state.lineEndInComment != std::string::npos) {
      // A comment between the parts of a literal that a line break continues.
      place = state.lineEndInComment;
      state.lineEndInComment = std::string::npos;
    } else if (token.kind == TokenKind::kLineComment) {
      const auto inside = std::upper_bound(lineEnds.begin(), lineEnds.end(), token.begin);
      if (inside != lineEnds.end() && *inside < token.end) place = *inside;
    }
    if (place == std::string::npos) continue;
    text[place] = '\n';  // the comment ends here; what follows is read anew
    places.push_back(place);
    pos = place;
    // With the line break, the literal before the comment may go on after it.
    if (reader.literalContinuation && lastLiteral != std::string::npos) pos = lastLiteral;
    lastLiteral = std::string::npos;
  }
  std::sort(places.begin(), places.end());
  return places;
}

std::string WithLineFeeds(std::string_view statement, const std::vector<size_t>& places) {
  std::string text(statement);
  for (size_t place : places) text[place] = '\n';
  return text;
}

size_t DisagreeingLine(const std::vector<SqlReader>& readers, std::string_view statement,
                       const std::vector<size_t>& lineEnds, std::vector<size_t>& places) {
  places = CommentLineEnds(readers.front(), statement, lineEnds);
  size_t first = std::string_view::npos;
  for (const SqlReader& reader : readers) {
    const std::vector<size_t> other = CommentLineEnds(reader, statement, lineEnds);
    if (other == places) continue;
    // The first line end that one of the two has and the other has not.
    for (size_t line = 0; line < lineEnds.size(); ++line) {
      const bool a = std::binary_search(places.begin(), places.end(), lineEnds[line]);
      const bool b = std::binary_search(other.begin(), other.end(), lineEnds[line]);
      if (a != b) {
        first = std::min(first, line);
        break;
      }
    }
  }
  return first;
}

}  // namespace seltobat
