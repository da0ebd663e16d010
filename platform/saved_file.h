// The files the game writes (its saves and settings), done on the spot: a
// file replaced whole or left as it was, a file moved aside, the leftovers
// of a killed write removed, a file read whole. The kit's writer thread
// (platform/file_writer.h) runs all but the read, which runs on the thread
// that asks once that file's writes are done. Internal to the platform
// layer.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Replaces the file at `path` with `bytes`, or leaves the old file as it
// was: the bytes go to a temporary file beside it ("<path>.tmp", or
// "<path>.tmp2" when something that cannot be cleared stands there), which
// is synced and renamed over the old file, and the folder is synced after
// the rename, so a program killed at any moment leaves the old file or the
// new one. The folder is made when missing. Whatever stands at a temporary
// name is removed first (a link, never its target; a folder only when
// empty), and the temporary file is made new, so nothing is written outside
// the folder. A file that already holds `bytes` is left untouched. With
// `onlyIfMissing`, anything at all at `path` (readable or not) is left as
// it is and counts as done.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, bool onlyIfMissing);

// Renames the file at `path` to `keptPath`, replacing what was there, and
// syncs the folder. Nothing at `path` is nothing to keep, and done.
bool MoveFileAside(const std::string& path, const std::string& keptPath);

// Removes the temporary files a write killed before its rename left behind.
void RemoveWriteTemporaries(const std::string& path);

// Reads the file at `path` whole into `buffer` (`size` bytes; null when 0)
// and returns its length, or kFileMissing, kFileTooLarge or kFileUnreadable
// (kit.h): anything that is not a plain file is unreadable.
int ReadFileUpTo(const std::string& path, char* buffer, int size);

}  // namespace kit
