// Loop regions of loaded sounds, for the kit's own readers of loop points
// (side files, stream comments); the game never sets them itself.
#pragma once

#include <cstdint>

namespace kit {

// Sets the frames of the sound, at its own rate, that looped play repeats:
// after frame end - 1 comes frame start. A new sound loops whole. False,
// changing nothing, for a handle that names no sound or unless
// 0 <= start < end <= the sound's length.
bool SetSoundLoopRegion(int sound, int64_t start, int64_t end);

}  // namespace kit
