#include "platform/audio/voice.h"

#include <algorithm>

namespace kit {
namespace {

// The region within the sound as far as it reaches. A damaged stream can
// end before its region does; the whole sound loops then.
LoopRegion Within(LoopRegion region, int64_t length) {
  region.end = std::min(region.end, length);
  if (region.start >= region.end) {
    return {0, length};
  }
  return region;
}

}  // namespace

void MixVoice(Voice& voice, const PcmBuffer& pcm, LoopRegion region, float gain, float* out,
              int frames) {
  // Finished first: from then on Written is the sound's whole length.
  const bool finished = pcm.Finished();
  const int64_t written = pcm.Written();
  const int64_t length = finished ? written : pcm.capacity();
  const LoopRegion loop = Within(region, length);
  const int64_t end = voice.looping ? loop.end : length;
  const int channels = pcm.channels();
  const int16_t* samples = pcm.samples();
  const float scale = gain * (1.0f / 32768.0f);

  for (int i = 0; i < frames; ++i) {
    if (voice.frame >= end) {
      if (!voice.looping || loop.end == 0) {
        voice = Voice{};  // ended: a later start without "from the top" begins again
        return;
      }
      voice.frame = loop.start;  // the region was moved in front of the voice
    }
    if (voice.frame >= written) {
      return;
    }
    const int16_t* at = samples + voice.frame * channels;
    float left = at[0];
    float right = at[channels - 1];
    if (voice.phase != 0) {
      int64_t next = voice.frame + 1;
      if (voice.looping && next == loop.end) {
        next = loop.start;
      }
      float nextLeft = 0;  // past the end the sound has died away
      float nextRight = 0;
      if (next < written) {
        const int16_t* after = samples + next * channels;
        nextLeft = after[0];
        nextRight = after[channels - 1];
      } else if (!finished) {
        return;
      }
      const float t = static_cast<float>(voice.phase) / kMixRate;
      left += (nextLeft - left) * t;
      right += (nextRight - right) * t;
    }
    out[2 * i] += left * scale;
    out[2 * i + 1] += right * scale;
    voice.phase += pcm.rate();
    while (voice.phase >= kMixRate) {
      voice.phase -= kMixRate;
      ++voice.frame;
      if (voice.looping && voice.frame == loop.end) {
        voice.frame = loop.start;
      }
    }
  }
}

int64_t FramesNeeded(const Voice& voice, const PcmBuffer& pcm, LoopRegion region, int frames) {
  // The frames stepped over, the one being interpolated towards, and one
  // more for the rounding of the phase.
  const int64_t span = (voice.phase + int64_t{frames} * pcm.rate()) / kMixRate + 2;
  int64_t needed = voice.frame + span;
  if (voice.looping) {
    needed = std::min(needed, region.end);  // the voice wraps inside what is before it
  }
  return std::min(needed, pcm.capacity());
}

}  // namespace kit
