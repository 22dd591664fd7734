// How MariaDB's lexer reads the bytes above 127 in each character set that a
// session can have as character_set_client: which end a "--" comment mark
// (the server's white space or control characters) and which it passes over
// as white space between tokens. Measured from the server, not taken from the
// sets' code charts: the server's own tables differ from them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace seltobat {

// The classes of the bytes 0x80 to 0xFF in one MariaDB character set, as the
// server's lexer reads them.
struct MysqlCharset {
  std::string_view name;                  // as @@character_set_client names it, lower case
  std::array<std::uint64_t, 2> dashEnds;  // bit (b - 0x80): "--" before b opens a comment
  std::array<std::uint64_t, 2> blanks;    // bit (b - 0x80): b is white space between tokens
  // A character of several bytes can end in a byte below 0x80 (sjis, cp932,
  // gbk, big5, euckr): a quote or backslash there is no quote or backslash.
  bool asciiTrails;

  // For any byte: below 0x80 the bytes up to ' ' and 127, as in every set.
  bool DashEnds(unsigned char b) const;
  bool Blank(unsigned char b) const;
};

// The set of that name in any letter case ("utf8" is utf8mb3, as MariaDB 10.11
// reads it); nullptr for a set the tool does not carry (ucs2, utf16, utf16le
// and utf32, which the server refuses as client set, or an unknown name).
const MysqlCharset* FindMysqlCharset(std::string_view name);

}  // namespace seltobat
