/*
 * Checks that WholeNumber takes a text only when all of it is an optional sign and decimal digits
 * within 32 bits; a blank, a letter or one step past either limit, such as 2147483648, gives no
 * value.
 */
#include <gtest/gtest.h>

#include "query/get_field_values.h"

namespace seltobat {
namespace {

TEST(WholeNumber, SignAndDigitsWithin32Bits) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"10", 10},
      {"-3", -3},
      {"+7", 7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"12A", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {" 5", std::nullopt},
      {"$10", std::nullopt},
      {"0x10", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace seltobat
