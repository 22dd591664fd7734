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
// The trace's 100 ms pause, so that a watcher can follow a run.
void PauseTrace();

// --- Replacing a file (the batch file) ---
// The file that path finally names: symbolic links are followed to their last
// target, which need not exist yet. False with the system's reason for a loop.
bool ResolveLinks(const std::string& path, std::string& target, std::string& reason);
// False with the system's reason when target is an existing file that the
// process may not write. A file without any write permission counts as
// read-only for every user, root included, as a read-only file does on Windows.
bool MayReplace(const std::string& target, std::string& reason);
// A new, unique file beside target, open for writing in binary mode, with the
// permission bits of an existing target (and its owner and group where the
// process may set them), or the usual mode of a new file. Null with the
// system's reason on failure; nothing is left behind then.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath,
                                 std::string& reason);
// Flushes the stream and has the system write the file to the disk.
bool FlushToDisk(std::FILE* file, std::string& reason);
// Replaces target by source in one step; on failure returns the system's reason.
bool MoveIntoPlace(const std::string& source, const std::string& target, std::string& reason);
// Has the system write the folder that holds path to the disk, so that a
// rename into it survives a power loss. Best effort: the rename is done.
void FlushFolderOf(const std::string& path);

// The system's text for the last error number.
std::string SystemErrorText(int error);

}  // namespace seltobat
