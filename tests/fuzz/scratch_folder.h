// Fuzz targets that write files (the game under save/, the archive target
// its input) do it in a temporary folder of their own, made once at start-up
// and removed when the target exits.
#pragma once

#include <string>

namespace fuzzing {

// Makes a fresh temporary folder named after `name`, removed at exit;
// aborts when it cannot.
std::string MakeScratchFolder(const char* name);

// Makes such a folder with an empty save/ and makes it the current folder.
void EnterScratchFolder(const char* name);

}  // namespace fuzzing
