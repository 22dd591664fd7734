/* Prints the system's lead bytes of each code page named:
 *   lead_bytes CODEPAGE...
 * one line per code page: the number, a blank, and 256 characters, "1" for
 * a byte that IsDBCSLeadByteEx calls a lead byte, "0" for any other. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const UINT codePage = (UINT)atoi(argv[k]);
    printf("%u ", codePage);
    for (int byte = 0; byte < 256; ++byte) {
      putchar(IsDBCSLeadByteEx(codePage, (BYTE)byte) ? '1' : '0');
    }
    putchar('\n');
  }
  return 0;
}
