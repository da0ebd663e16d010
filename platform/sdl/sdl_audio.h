// The sound device: SDL's audio thread pulls the kit's mix from the mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"

namespace sdl {

class AudioDevice {
 public:
  // Closes the device (its thread stops pulling before this returns).
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  friend std::unique_ptr<AudioDevice> OpenAudio(std::shared_ptr<kit::Mixer> mixer);
  explicit AudioDevice(std::shared_ptr<kit::Mixer> mixer) : mixer_(std::move(mixer)) {}

  static void Pull(void* device, uint8_t* stream, int bytes);

  std::shared_ptr<kit::Mixer> mixer_;
  uint32_t id_ = 0;  // SDL_AudioDeviceID
};

// Opens the default output at the mixer's format and starts it pulling.
// Null when there is no mixer or no device opens (no sound hardware, as in
// containers and CI): the game then runs silent. Destroy the device before
// SDL_Quit.
std::unique_ptr<AudioDevice> OpenAudio(std::shared_ptr<kit::Mixer> mixer);

}  // namespace sdl
