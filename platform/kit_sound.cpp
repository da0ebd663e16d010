#include "platform/kit.h"

#include <utility>

#include "platform/audio/loop_region.h"
#include "platform/audio/sound_loader.h"
#include "platform/kit_state.h"
#include "platform/path_text.h"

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

// The decoded sound of the file, shared with the handles already loaded
// from it; its buffer is empty when the file cannot be loaded. The buffer
// is held only by the mixer's sounds, so it goes with the last of them.
LoadedSound AcquireSound(const std::string& path) {
  KitState& state = State();
  const std::string key = LoadKey(path);
  SharedSound& shared = state.soundStore[key];
  if (std::shared_ptr<PcmBuffer> pcm = shared.pcm.lock()) {
    return LoadedSound{std::move(pcm), shared.loop};
  }
  PreparedSound prepared = state.loader->Take(LoadKind::Sound, key, path).sound;
  if (prepared.rest) {
    state.decoder->Add(std::move(prepared.rest), prepared.sound.pcm);
  }
  shared = SharedSound{prepared.sound.pcm, prepared.sound.loop};
  return std::move(prepared.sound);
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
    kit::LoadedSound sound = kit::AcquireSound(path);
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

int PrefetchSoundFile(const char* path) {
  kit::KitState& state = State();
  if (path == nullptr) {
    return -1;
  }
  const std::string key = kit::LoadKey(path);
  if (state.soundStore[key].pcm.expired()) {
    state.loader->Prefetch(kit::LoadKind::Sound, key, path);
  }
  return 0;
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
