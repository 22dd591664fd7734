/* Holds a file open as another program would (read and write sharing, no
 * delete sharing, so it cannot be replaced meanwhile):
 *   hold_open FILE WAIT_FOR HOLD_MS
 * opens FILE, creates FILE.held to say so, waits until a file matching the
 * pattern WAIT_FOR exists (or "-" for none), holds the file HOLD_MS more
 * milliseconds, and closes it. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return 3;
  char held[MAX_PATH];
  snprintf(held, sizeof held, "%s.held", argv[1]);
  HANDLE marker = CreateFileA(held, GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
  if (marker == INVALID_HANDLE_VALUE) return 4;
  CloseHandle(marker);
  if (strcmp(argv[2], "-") != 0) {
    for (int waited = 0; waited < 60000; waited += 5) {
      WIN32_FIND_DATAA found;
      HANDLE search = FindFirstFileA(argv[2], &found);
      if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        break;
      }
      Sleep(5);
    }
  }
  Sleep((DWORD)atoi(argv[3]));
  CloseHandle(file);
  return 0;
}
