#include "sql/mysql_charsets.h"

#include "common/text.h"

namespace seltobat {
namespace {

bool HighBit(const std::array<std::uint64_t, 2>& bits, unsigned char b) {
  const unsigned index = b - 0x80u;
  return (bits[index / 64] >> (index % 64)) & 1u;
}

bool LowBlank(unsigned char b) { return b <= ' ' || b == 127; }

// Rows: name, dash ends, blanks (bit b - 0x80 of the two words), ASCII trails; printed by
// the script named below, its output pasted whole (again after a server update).
// Measured on MariaDB 10.11.19-MariaDB-0+deb12u1 by scripts/measure-mysql-charsets.sh.
constexpr MysqlCharset kCharsets[] = {
    // armscii8: dash ends A0; blanks A0
    {"armscii8", {0x100000000, 0}, {0x100000000, 0}, false},
    {"ascii", {0, 0}, {0, 0}, false},
    {"big5", {0, 0}, {0, 0}, true},
    {"binary", {0, 0}, {0, 0}, false},
    // cp1250: dash ends 80-81 83 88 90 98 A0; blanks A0
    {"cp1250", {0x10101010b, 0}, {0x100000000, 0}, false},
    {"cp1251", {0, 0}, {0, 0}, false},
    {"cp1256", {0, 0}, {0, 0}, false},
    {"cp1257", {0, 0}, {0, 0}, false},
    // cp850: dash ends FF; blanks none
    {"cp850", {0, 0x8000000000000000}, {0, 0}, false},
    // cp852: dash ends FF; blanks FF
    {"cp852", {0, 0x8000000000000000}, {0, 0x8000000000000000}, false},
    // cp866: dash ends FF; blanks FF
    {"cp866", {0, 0x8000000000000000}, {0, 0x8000000000000000}, false},
    {"cp932", {0, 0}, {0, 0}, true},
    // dec8: dash ends A0; blanks A0
    {"dec8", {0x100000000, 0}, {0x100000000, 0}, false},
    {"eucjpms", {0, 0}, {0, 0}, false},
    {"euckr", {0, 0}, {0, 0}, true},
    {"gb2312", {0, 0}, {0, 0}, false},
    {"gbk", {0, 0}, {0, 0}, true},
    // geostd8: dash ends A0; blanks A0
    {"geostd8", {0x100000000, 0}, {0x100000000, 0}, false},
    // greek: dash ends A0; blanks A0
    {"greek", {0x100000000, 0}, {0x100000000, 0}, false},
    // hebrew: dash ends A0 FD-FE; blanks A0
    {"hebrew", {0x100000000, 0x6000000000000000}, {0x100000000, 0}, false},
    // hp8: dash ends 80-A0 B1-B2 F2-F5 FF; blanks none
    {"hp8", {0x60001ffffffff, 0x803c000000000000}, {0, 0}, false},
    // keybcs2: dash ends FF; blanks FF
    {"keybcs2", {0, 0x8000000000000000}, {0, 0x8000000000000000}, false},
    {"koi8r", {0, 0}, {0, 0}, false},
    {"koi8u", {0, 0}, {0, 0}, false},
    // latin1: dash ends A0; blanks A0
    {"latin1", {0x100000000, 0}, {0x100000000, 0}, false},
    // latin2: dash ends A0; blanks A0
    {"latin2", {0x100000000, 0}, {0x100000000, 0}, false},
    // latin5: dash ends A0; blanks A0
    {"latin5", {0x100000000, 0}, {0x100000000, 0}, false},
    // latin7: dash ends 81 83 88 8A 8C 90 98 9A 9C 9F-A1 A5; blanks A0
    {"latin7", {0x239501150a, 0}, {0x100000000, 0}, false},
    {"macce", {0, 0}, {0, 0}, false},
    // macroman: dash ends 80 CB E5; blanks none
    {"macroman", {0x1, 0x2000000800}, {0, 0}, false},
    {"sjis", {0, 0}, {0, 0}, true},
    {"swe7", {0, 0}, {0, 0}, false},
    {"tis620", {0, 0}, {0, 0}, false},
    {"ujis", {0, 0}, {0, 0}, false},
    {"utf8mb3", {0, 0}, {0, 0}, false},
    {"utf8mb4", {0, 0}, {0, 0}, false},
};

}  // namespace

bool MysqlCharset::DashEnds(unsigned char b) const {
  return b < 0x80 ? LowBlank(b) : HighBit(dashEnds, b);
}

bool MysqlCharset::Blank(unsigned char b) const {
  return b < 0x80 ? LowBlank(b) : HighBit(blanks, b);
}

const MysqlCharset* FindMysqlCharset(std::string_view name) {
  if (EqualsIgnoringCase(name, "utf8")) name = "utf8mb3";
  for (const MysqlCharset& set : kCharsets) {
    if (EqualsIgnoringCase(name, set.name)) return &set;
  }
  return nullptr;
}

}  // namespace seltobat
