#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

namespace sdl {
namespace {

// About 21 ms a buffer at the mix rate: short enough for effects to start on
// the frame they are played, long enough not to starve.
constexpr Uint16 kDeviceFrames = 1024;

}  // namespace

void AudioDevice::Pull(void* device, uint8_t* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * kit::kMixChannels);
  static_cast<AudioDevice*>(device)->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

// The audio subsystem was started for this device; it is stopped with it.
AudioDevice::~AudioDevice() {
  if (id_ != 0) {
    SDL_CloseAudioDevice(id_);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> OpenAudio(std::shared_ptr<kit::Mixer> mixer) {
  if (!mixer) {
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(std::move(mixer)));
  SDL_AudioSpec wanted{};
  wanted.freq = kit::kMixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kit::kMixChannels;
  wanted.samples = kDeviceFrames;
  wanted.callback = &AudioDevice::Pull;
  wanted.userdata = device.get();
  // No changes allowed: SDL converts to whatever the hardware takes.
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device->id_ == 0) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_PauseAudioDevice(device->id_, 0);
  return device;
}

}  // namespace sdl
