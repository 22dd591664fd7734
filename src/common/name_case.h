// Names that match without regard to letter case (section names, the batch
// variables' names), folded per character of the code page they are read in,
// as Windows' own INI reading compares them.
#pragma once

#include <string>
#include <string_view>

namespace seltobat {

// The letters a to z in name as A to Z; every other byte stays. In a
// double-byte code page the byte after a lead byte is the second half of a
// character and stays too, whatever it is (0x61-0x7A are second bytes in 932,
// 936, 949 and 950). Where the code page is not known (0, or a number the tool
// does not know), nothing from the first byte above 127 on is folded: any
// byte after it may be a second half.
std::string UpperName(std::string_view name, unsigned codePage);

}  // namespace seltobat
