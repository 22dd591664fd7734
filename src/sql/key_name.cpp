/*
 * Formats a numbered key in a 16-byte buffer, which cuts longer names to 15 characters.
 */
#include "sql/key_name.h"

#include <cstdio>

namespace seltobat {

std::string KeyName(const char* prefix, int width, int index) {
  char key[16];
  std::snprintf(key, sizeof key, "%s%0*d", prefix, width, index);
  return key;
}

}  // namespace seltobat
