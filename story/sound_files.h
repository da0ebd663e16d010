// Where the story's sounds live: "@@sound:<kind>,<name>" plays the file
// SoundFilePath(kind, name).
#pragma once

#include <string>

// Empty for a kind that names no folder of sounds.
std::string SoundFilePath(const char* kind, const std::string& name);
