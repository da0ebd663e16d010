// Writing the files under "save/" so that a failure never costs the player
// what was saved before, and never stalls a frame: the bytes go to the kit's
// writer thread, which replaces each file whole or leaves it as it was. The
// writes of one file land in the order they were made, and a read of a file
// (files/small_file_reader.h) finds the last of them.
#pragma once

#include <string>
#include <string_view>

// Hands `text` over to replace the file at `path` whole (the folder is made
// when missing). Returns the write's ticket, for GetFileWriteResult. A
// failure shows on the debug text once ReportFailedSaveWrites finds it.
int WriteSaveFileWhole(const std::string& path, std::string_view text);

// The same, only when nothing at all is at `path`: a file that is there,
// readable or not, is left as it is.
int CreateSaveFileWhole(const std::string& path, std::string_view text);

// Moves a file the reader refused to "<path>.bad" (replacing an older one)
// before any later write can replace it, and says so on the debug text. If
// it cannot be moved, the later writes of that file fail and say so.
void KeepRefusedSaveFile(const std::string& path);

// Removes the temporary files a save killed before its rename left beside
// `path`; the game does this at start for each of its files.
void RemoveStaleSaveTemporary(const std::string& path);

// Says on the debug text which files could not be written since the last
// call; the game calls it once a frame.
void ReportFailedSaveWrites();
