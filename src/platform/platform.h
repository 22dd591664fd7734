// The few things that differ between POSIX and Windows, each behind one function:
// platform_posix.cpp and platform_windows.cpp hold the two forms, platform.cpp
// what reads the same on both.
#pragma once

#include <cstdio>
#include <string>

namespace seltobat {

// Full path of the running executable.
std::string ExecutablePath();
// True for an existing file; a directory of that name does not count.
bool FileExists(const std::string& path);
// The whole content of a file, byte for byte; false when it cannot be read
// (missing, a directory, no permission).
bool ReadFileBytes(const std::string& path, std::string& content);
// The trace's pause (milliseconds; 0: none), after flushing the console.
void PauseTrace(int milliseconds);
// Ends the process at once with status, the console flushed first, for a
// process whose other thread still waits inside a driver: no destructor and
// no library's clean-up runs (on Windows no DLL is detached, which would wait
// for a lock that thread holds or free what it still uses).
[[noreturn]] void EndProcessNow(int status);

// --- The code page of the batch file's reader ---
// Windows: the console's output code page, or the OEM code page where the
// process has no console. Elsewhere 0: the reader is not known.
unsigned ConsoleCodePage();
// Windows: the ANSI code page (GetACP), in which the system reads INI files
// and the command line's bytes. Elsewhere 0: none.
unsigned AnsiCodePage();
// True where the system knows codePage as one byte per character with ASCII
// in the lower half. Always false where the system has no code pages.
bool IsAsciiSingleByteCodePage(unsigned codePage);

// --- Replacing a file (the batch file) ---
// The file that path finally names: symbolic links are followed to their last
// target, which need not exist yet. False with the reason for a loop, and
// for a link that the system would not follow either: one in a sticky folder
// that anyone may write, whose owner is neither the process's user nor the
// folder's owner (another user may have put it there).
bool ResolveLinks(const std::string& path, std::string& target, std::string& reason);

enum class TargetKind {
  kFile,     // nothing there, or a regular file: replaced whole
  kStream,   // a device or a pipe: written into directly
  kRefused,  // anything else; the reason says why
};
// What target is. A character device or a pipe (on Windows also NUL, CON and
// the other device names) is opened for writing as a shell redirection would
// open it, into stream; a pipe that nobody reads from is refused at once,
// never waited for.
TargetKind OpenStreamTarget(const std::string& target, std::FILE*& stream, std::string& reason);
// False with the system's reason when target is an existing file that the
// process may not write. A file without any write permission counts as
// read-only for every user, root included, as a read-only file does on Windows.
bool MayReplace(const std::string& target, std::string& reason);
// A new, unique file beside target, open for writing in binary mode, with the
// permission bits of an existing target (and its owner and group where the
// process may set them), or the usual mode of a new file. Null with the
// system's reason on failure, also when the bits cannot be set or the owner
// cannot be kept for another reason than missing permission; nothing is left
// behind then.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath,
                                 std::string& reason);
// Flushes the stream and has the system write the file to the disk.
bool FlushToDisk(std::FILE* file, std::string& reason);
// Replaces target by source in one step; on failure returns the system's
// reason. On Windows a target that another process holds open (a virus
// scanner, an editor) is tried again for about a second.
bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason);
// Has the system write the folder that holds path to the disk, so that a
// rename into it survives a power loss. Best effort: the rename is done.
void FlushFolderOf(const std::string& path);

// The system's text for the last error number.
std::string SystemErrorText(int error);

}  // namespace seltobat
