// Writing the small files under "save/" so that a failure never costs the
// player what was saved before.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `text` whole, or leaves the old file as it
// was: the text goes to "<path>.tmp" beside it and is renamed over the old
// file only once it is completely on disk. The folder is made when missing.
// A failure says so on the debug text and returns false. Whatever stands at
// the temporary name first is removed (a link, never its target), and the
// temporary file is made new, so nothing is written outside "save/".
bool WriteSaveFileWhole(const std::string& path, std::string_view text);

// Removes a "<path>.tmp" left by a save that was killed before its rename;
// the game calls it at start for each of its save files.
void RemoveStaleSaveTemporary(const std::string& path);
