// Fuzz targets that let the game write under save/ run in a folder of their
// own, made once at start-up.
#pragma once

namespace fuzzing {

// Makes a fresh temporary folder named after `name`, with an empty save/,
// and makes it the current folder; aborts when it cannot.
void EnterScratchFolder(const char* name);

}  // namespace fuzzing
