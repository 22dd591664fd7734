#include "sql/cautious_reading.h"

#include <algorithm>
#include <string>
#include <vector>

#include "sql/readers.h"
#include "sql/sql_lexer.h"

namespace seltobat {
namespace {

// A token as far as the readers must agree on it: where it begins and ends,
// and whether it is code, quoted (a literal or a name: both hold the bytes as
// they stand) or a comment. A literal that reads \ differently differs.
struct Shape {
  size_t begin = 0;
  size_t end = 0;
  bool open = false;
  int kind = 0;
  bool readsBackslash = false;
  bool glued = false;
  bool operator==(const Shape&) const = default;
};

int KindClass(TokenKind kind) {
  switch (kind) {
    case TokenKind::kLiteral:
    case TokenKind::kName:
      return 1;
    case TokenKind::kLineComment:
    case TokenKind::kBlockComment:
      return 2;
    case TokenKind::kExecutable:
      return 3;
    default:
      return 0;
  }
}

struct Reading {
  std::vector<Shape> shapes;
  size_t place = 0;  // the index of the token that holds the placeholder's first byte
  TokenKind placeKind = TokenKind::kCode;
};

Reading Read(const SqlReader& reader, std::string_view text, size_t at) {
  Reading reading;
  LexState state;
  for (size_t pos = 0; pos < text.size();) {
    const SqlToken token = NextToken(reader, text, pos, state);
    const bool backslash =
        token.escapes &&
        text.substr(token.begin, token.end - token.begin).find('\\') != std::string_view::npos;
    if (token.begin <= at && at < token.end) {
      reading.place = reading.shapes.size();
      reading.placeKind = token.kind;
    }
    reading.shapes.push_back({token.begin, token.end, token.open, KindClass(token.kind), backslash,
                              token.kind == TokenKind::kLiteral && token.glued});
    pos = token.end;
  }
  return reading;
}

// Every row, with literals read part by part: a literal continued after a
// line break (standard SQL, PostgreSQL) keeps the key value inside its part
// either way, and where that part is bound, the marker next to the other part
// is an error to a reader that continues literals, never a place for data.
const std::vector<SqlReader>& PartReaders() {
  static const std::vector<SqlReader> readers = [] {
    std::vector<SqlReader> rows = CautiousReaders();
    for (SqlReader& row : rows) row.literalContinuation = false;
    return rows;
  }();
  return readers;
}

bool AnyGlued(const std::vector<Shape>& shapes) {
  for (const Shape& shape : shapes) {
    if (shape.glued) return true;
  }
  return false;
}

}  // namespace

CautiousPlace ReadCautiously(std::string_view statement, size_t at, size_t length) {
  const std::string probe =
      std::string(statement.substr(0, at)).append("0").append(statement.substr(at + length));
  std::vector<Reading> readings;
  for (const SqlReader& reader : PartReaders()) readings.push_back(Read(reader, probe, at));
  const Reading& first = readings.front();
  CautiousPlace result;
  result.placeAlike = true;
  result.textAlike = !AnyGlued(first.shapes);
  for (const Reading& other : readings) {
    const bool placeSame = other.place == first.place &&
                           KindClass(other.placeKind) == KindClass(first.placeKind) &&
                           std::equal(first.shapes.begin(), first.shapes.begin() + first.place,
                                      other.shapes.begin()) &&
                           other.shapes[other.place].begin == first.shapes[first.place].begin &&
                           other.shapes[other.place].glued == first.shapes[first.place].glued;
    result.placeAlike = result.placeAlike && placeSame;
    result.textAlike = result.textAlike && placeSame && other.shapes == first.shapes;
  }
  const Shape& place = first.shapes[first.place];
  if (place.glued) result.placeAlike = false;
  result.inLiteral = result.placeAlike;
  for (const Reading& other : readings) {
    result.inLiteral = result.inLiteral && other.placeKind == TokenKind::kLiteral;
  }
  if (result.inLiteral) {
    result.literalStart = place.begin;
    // Back to the statement: the probe's one byte stands for the placeholder.
    if (!place.open) result.literalEnd = place.end - 1 + length - 1;
  }
  return result;
}

}  // namespace seltobat
