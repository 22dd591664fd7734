/*
 * Answers questions about code pages from fixed tables and byte ranges, without asking the system.
 * KindOfCodePage and KnownCodePages read the same two arrays, so a number added there reaches
 * both. IsLeadByte and IsSecondByte keep switches of their own: a new double-byte page needs a
 * case in each, or its bytes are all answered with false.
 */
#include "common/code_page_bytes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace seltobat {
namespace {

// Windows code pages of one byte per character with ASCII in the lower half.
constexpr unsigned kSingleByte[] = {
    437,   708,   720,   737,   775,   850,   852,   855,   857,   858,   860,
    861,   862,   863,   864,   865,   866,   869,   874,   1250,  1251,  1252,
    1253,  1254,  1255,  1256,  1257,  1258,  10000, 10029, 20866, 21866, 28591,
    28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605,
};

constexpr unsigned kDoubleByte[] = {932, 936, 949, 950, 1361, kGb18030CodePage};

// Both ends belong to the range.
struct ByteRange {
  unsigned char first, last;
};

bool InRanges(unsigned char byte, std::initializer_list<ByteRange> ranges) {
  for (const ByteRange& range : ranges) {
    if (byte >= range.first && byte <= range.last) return true;
  }
  return false;
}

// Taking the array by reference keeps its length N, so one search serves tables of different
// sizes.
template <size_t N>
bool Holds(const unsigned (&numbers)[N], unsigned number) {
  return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

}  // namespace

CodePageKind KindOfCodePage(unsigned number) {
  if (Holds(kDoubleByte, number)) return CodePageKind::kDoubleByte;
  // A byte of a UTF-8 sequence is never below 128.
  if (number == kUtf8CodePage || Holds(kSingleByte, number)) return CodePageKind::kSingleByte;
  return CodePageKind::kUnknown;
}

std::vector<unsigned> KnownCodePages() {
  std::vector<unsigned> numbers(std::begin(kSingleByte), std::end(kSingleByte));
  numbers.insert(numbers.end(), std::begin(kDoubleByte), std::end(kDoubleByte));
  // UTF-8 stands in neither table, so it is added by hand. The sort is needed because the joined
  // tables are out of order: 28605 is followed by 932.
  numbers.push_back(kUtf8CodePage);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// In 932 the byte 0xb1 falls between the two ranges and gives false: it is a character by itself.
bool IsLeadByte(unsigned codePage, unsigned char byte) {
  switch (codePage) {
    case 932:
      return InRanges(byte, {{0x81, 0x9f}, {0xe0, 0xfc}});
    case 1361:
      return InRanges(byte, {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}});
    case 936:
    case 949:
    case 950:
    case kGb18030CodePage:
      return InRanges(byte, {{0x81, 0xfe}});
    default:
      return false;
  }
}

// Means something only for the byte after a lead byte, since the ranges reach into ASCII. In 932
// the value 0x5c, a backslash by itself, can be a second byte; in 949 it lies between 0x5a and
// 0x61 and cannot.
bool IsSecondByte(unsigned codePage, unsigned char byte) {
  switch (codePage) {
    case 932:
      return InRanges(byte, {{0x40, 0x7e}, {0x80, 0xfc}});
    case 949:
      return InRanges(byte, {{0x41, 0x5a}, {0x61, 0x7a}, {0x81, 0xfe}});
    case 950:
      return InRanges(byte, {{0x40, 0x7e}, {0xa1, 0xfe}});
    case 1361:
      return InRanges(byte, {{0x31, 0x7e}, {0x81, 0xfe}});
    case 936:
    case kGb18030CodePage:
      return InRanges(byte, {{0x40, 0x7e}, {0x80, 0xfe}});
    default:
      return false;
  }
}

}  // namespace seltobat
