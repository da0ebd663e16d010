// Where the story's sounds live: "@@sound:<kind>,<name>" plays the file
// SoundFilePath(kind, name).
#pragma once

#include <cstddef>
#include <string_view>

// Room for any path a sound command can name (its name field is at most
// 149 bytes).
constexpr size_t kSoundPathSize = 192;

// Writes the path into `out` (on the stack: effects play every few frames of
// a fight) and returns it; empty for a kind that names no folder of sounds.
const char* SoundFilePath(const char* kind, std::string_view name, char (&out)[kSoundPathSize]);
