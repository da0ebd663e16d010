// One playing copy of a sound and how it is mixed: linear interpolation from
// the sound's rate to the mix rate, with exact rational stepping, so loops
// neither drift nor click however often they go round.
#pragma once

#include <cstdint>

#include "platform/audio/pcm_buffer.h"

namespace kit {

// The output format: interleaved stereo float at this rate.
constexpr int kMixRate = 48000;
constexpr int kMixChannels = 2;

// Frames [start, end) of a sound, repeated by looping voices.
struct LoopRegion {
  int64_t start = 0;
  int64_t end = 0;
};

struct Voice {
  bool playing = false;
  bool looping = false;
  int64_t frame = 0;  // the sound frame being played
  int phase = 0;      // how far towards the next frame, in 1/kMixRate of a frame
};

// Adds `frames` output frames of the voice, scaled by `gain`, to `out`, and
// moves it on. It stops at the sound's end unless it loops. It never passes
// what the decoder has written: it waits there in silence and goes on from
// the same place once more is written.
void MixVoice(Voice& voice, const PcmBuffer& pcm, LoopRegion region, float gain, float* out,
              int frames);

// The last frame (exclusive) that `frames` output frames of the voice may
// read, for waiting on the decoder before an offline mix.
int64_t FramesNeeded(const Voice& voice, const PcmBuffer& pcm, LoopRegion region, int frames);

}  // namespace kit
