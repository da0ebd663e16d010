#include "platform/kit.h"

#include <utility>

#include "platform/audio/loop_region.h"
#include "platform/audio/sound_loader.h"
#include "platform/kit_state.h"

namespace kit {
namespace {

// Tells the device of an operation on a loaded sound, then carries it out
// with `act`(mixer, the sound's mixer id), which returns the result. -1
// before the kit starts or for a handle that names no sound.
template <typename Act>
int OnSound(const SoundCall& call, Act act) {
  Backend* device = Device();
  if (device == nullptr) {
    return -1;
  }
  device->SoundCalled(call);
  const int* id = State().sounds.Find(call.handle);
  return id != nullptr ? act(*State().mixer, *id) : -1;
}

}  // namespace
}  // namespace kit

using kit::State;

// --- Sound ------------------------------------------------------------------

int LoadSoundFile(const char* path, int playBuffers, int /*unused*/) {
  kit::KitState& state = State();
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  kit::SoundCall call{kit::SoundOp::Load, -1, path != nullptr ? path : ""};
  call.playBuffers = playBuffers;
  if (path != nullptr) {
    kit::LoadedSound sound = kit::LoadOggSound(path, *state.decoder);
    if (sound.pcm) {
      const int id = state.mixer->AddSound(std::move(sound.pcm), playBuffers);
      call.handle = state.sounds.Add(id);
      if (call.handle < 0) {
        state.mixer->RemoveSound(id);
      } else if (sound.loop) {
        // A loop that does not fit the sound is ignored: it loops whole.
        kit::SetSoundLoopRegion(call.handle, sound.loop->start, sound.loop->end);
      }
    }
  }
  device->SoundCalled(call);
  return call.handle;
}

int StartSound(int sound, int playType, int fromTop) {
  kit::SoundCall call{kit::SoundOp::Start, sound, {}};
  call.playType = playType;
  call.fromTop = fromTop;
  return kit::OnSound(call, [&](kit::Mixer& mixer, int id) {
    if (playType != kPlayBackground && playType != kPlayLoop) {
      return -1;
    }
    mixer.Start(id, playType == kPlayLoop, fromTop != 0);
    return 0;
  });
}

int StopSound(int sound, int /*unused*/) {
  return kit::OnSound({kit::SoundOp::Stop, sound, {}}, [](kit::Mixer& mixer, int id) {
    mixer.Stop(id);
    return 0;
  });
}

int SetSoundVolume(int volume, int sound) {
  kit::SoundCall call{kit::SoundOp::Volume, sound, {}};
  call.volume = volume;
  return kit::OnSound(call, [&](kit::Mixer& mixer, int id) {
    mixer.SetVolume(id, volume);
    return 0;
  });
}
