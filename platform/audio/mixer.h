// The kit's mixer: every loaded sound with its voices, volume and loop
// region, mixed to interleaved stereo float at kMixRate. The game thread
// changes it while the device's thread pulls the mix; each call holds the
// lock briefly (the longest hold is one device buffer's mix) and the mix
// itself never allocates, frees or touches a file.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/pcm_buffer.h"
#include "platform/audio/voice.h"

namespace kit {

// Voices one sound may have at once.
constexpr int kMaxVoicesPerSound = 32;
constexpr int kFullVolume = 255;

class Mixer {
 public:
  // Adds a sound at full volume with `voices` voices (clamped to
  // 1..kMaxVoicesPerSound) and the whole sound as its loop region; returns
  // its id, never 0.
  int AddSound(std::shared_ptr<const PcmBuffer> pcm, int voices);
  // The sound's memory is freed here, on the caller's thread.
  void RemoveSound(int id);
  void RemoveAll();

  // Takes the sound's next voice, round-robin, and plays it once or looped.
  // From the top it starts at frame 0; otherwise it goes on where that
  // voice stopped (a voice that has played to its end starts again).
  void Start(int id, bool loop, bool fromTop);
  // Stops every voice of the sound.
  void Stop(int id);
  // 0..255 (clamped), a linear gain of volume / 255 on all the sound's
  // voices.
  void SetVolume(int id, int volume);
  // False, changing nothing, unless 0 <= start < end <= the sound's
  // declared length.
  bool SetLoopRegion(int id, int64_t start, int64_t end);

  // Mixes the next `frames` frames into `out` (kMixChannels floats a frame),
  // for a device. Audio not yet decoded is silence: its voices wait.
  void Mix(float* out, int frames);
  // The next `frames` frames for offline use: waits until what they need is
  // decoded, so the result never depends on the decoder's speed.
  std::vector<float> Render(int frames);

 private:
  struct Sound {
    int id = 0;
    std::shared_ptr<const PcmBuffer> pcm;
    float gain = 1.0f;
    LoopRegion loop;
    std::vector<Voice> voices;
    size_t nextVoice = 0;
  };

  using SoundList = std::vector<std::unique_ptr<Sound>>;

  // Call with the lock held: end() or null for an unknown id.
  SoundList::iterator Locate(int id);
  Sound* Find(int id);

  std::mutex mutex_;
  SoundList sounds_;  // ascending ids
  int nextId_ = 1;
};

}  // namespace kit
