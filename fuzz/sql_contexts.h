// An SQL scanner of its own, written apart from the tool's: for every byte of
// a statement, where a database reads it. '...' literals ('' inside stands for
// one quote), "..." names, -- comments up to a line feed and /* */ comments,
// which nest. Where databases differ, this is the reading under which the key
// value can never reach code from what the tool took for a literal.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "nested_comment.h"

namespace seltobat::fuzz {

enum class Where : unsigned char { kCode, kLiteral, kName, kComment };

struct ByteContext {
  Where where = Where::kCode;
  size_t literal = 0;   // the opening quote of the literal or name the byte is in
  bool closes = false;  // the quote that ends its literal
};

inline std::vector<ByteContext> Contexts(std::string_view sql) {
  std::vector<ByteContext> contexts(sql.size());
  size_t i = 0;
  const auto mark = [&](size_t from, size_t to, Where where) {
    for (size_t k = from; k < to && k < sql.size(); ++k) {
      contexts[k].where = where;
      contexts[k].literal = from;
    }
  };
  while (i < sql.size()) {
    const std::string_view rest = sql.substr(i);
    size_t end = i + 1;
    Where where = Where::kCode;
    if (rest.starts_with('\'')) {
      where = Where::kLiteral;
      end = i + 1;
      for (;;) {
        const size_t quote = sql.find('\'', end);
        if (quote == std::string_view::npos) {
          end = sql.size();
          break;
        }
        if (quote + 1 < sql.size() && sql[quote + 1] == '\'') {
          end = quote + 2;
          continue;
        }
        end = quote + 1;
        contexts[quote].closes = true;
        break;
      }
    } else if (rest.starts_with('"')) {
      where = Where::kName;
      const size_t quote = sql.find('"', i + 1);
      end = quote == std::string_view::npos ? sql.size() : quote + 1;
    } else if (rest.starts_with("--")) {
      where = Where::kComment;
      const size_t lineEnd = sql.find('\n', i + 2);
      end = lineEnd == std::string_view::npos ? sql.size() : lineEnd;
    } else if (rest.starts_with("/*")) {
      where = Where::kComment;
      end = NestedCommentEnd(sql, i + 2);
    }
    mark(i, end, where);
    i = end;
  }
  return contexts;
}

}  // namespace seltobat::fuzz
