// Fuzz targets whose game writes files (under save/) run in a temporary
// folder of their own, made once at start-up and removed when the target
// exits.
#pragma once

namespace fuzzing {

// Makes a fresh temporary folder named after `name` with an empty save/ and
// makes it the current folder; aborts when it cannot.
void EnterScratchFolder(const char* name);

}  // namespace fuzzing
