// Writing the small files under "save/" so that a failure never costs the
// player what was saved before.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `text` whole, or leaves the old file as it
// was: the text goes to "<path>.tmp" beside it and is renamed over the old
// file only once it is completely on disk. The folder is made when missing.
// A failure says so on the debug text and returns false.
bool WriteSaveFileWhole(const std::string& path, std::string_view text);
