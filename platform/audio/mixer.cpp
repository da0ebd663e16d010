/*
 * Keeps the sounds in a vector sorted by id, so lookups use binary search. Every method takes the
 * mutex before touching the list. Mix holds it while each playing voice is summed into the zeroed
 * buffer, then clamps the result. Render first gathers, under the lock, how many frames each
 * playing voice needs, waits for them outside the lock, then mixes.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <utility>

namespace kit {

Mixer::SoundList::iterator Mixer::Locate(int id) {
  // Ids only grow and sounds are only appended, so the list stays sorted for lower_bound.
  auto it = std::lower_bound(
      sounds_.begin(), sounds_.end(), id,
      [](const std::unique_ptr<Sound>& sound, int key) { return sound->id < key; });
  return it != sounds_.end() && (*it)->id == id ? it : sounds_.end();
}

Mixer::Sound* Mixer::Find(int id) {
  auto it = Locate(id);
  return it != sounds_.end() ? it->get() : nullptr;
}

int Mixer::AddSound(std::shared_ptr<const PcmBuffer> pcm, int voices) {
  auto sound = std::make_unique<Sound>();
  sound->loop = {0, pcm->capacity()};
  sound->pcm = std::move(pcm);
  // The voice vector is sized before the lock is taken, so that allocation happens outside it.
  sound->voices.resize(static_cast<size_t>(std::clamp(voices, 1, kMaxVoicesPerSound)));
  std::lock_guard<std::mutex> lock(mutex_);
  sound->id = nextId_++;
  sounds_.push_back(std::move(sound));
  return sounds_.back()->id;
}

// The removed sounds are declared before the lock, so their memory is freed
// after it is released.
void Mixer::RemoveSound(int id) {
  std::unique_ptr<Sound> removed;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = Locate(id);
  if (it != sounds_.end()) {
    removed = std::move(*it);
    sounds_.erase(it);
  }
}

void Mixer::RemoveAll() {
  SoundList removed;
  std::lock_guard<std::mutex> lock(mutex_);
  removed.swap(sounds_);
}

void Mixer::Start(int id, bool loop, bool fromTop) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sound* sound = Find(id);
  if (sound == nullptr) {
    return;
  }
  Voice& voice = sound->voices[sound->nextVoice];
  // Round-robin: with 3 voices, successive starts take voices 0, 1, 2, 0, and so on, reusing the
  // voice started three calls earlier.
  sound->nextVoice = (sound->nextVoice + 1) % sound->voices.size();
  if (fromTop) {
    // A fresh Voice replaces all of the old voice's state; without fromTop, only playing and
    // looping change.
    voice = Voice{};
  }
  voice.playing = true;
  voice.looping = loop;
}

void Mixer::Stop(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Sound* sound = Find(id)) {
    for (Voice& voice : sound->voices) {
      voice.playing = false;
    }
  }
}

void Mixer::SetVolume(int id, int volume) {
  // Clamping and the division happen before locking: volume 128 gives a gain of 128/255, about
  // 0.502.
  const float gain = static_cast<float>(std::clamp(volume, 0, kFullVolume)) / kFullVolume;
  std::lock_guard<std::mutex> lock(mutex_);
  if (Sound* sound = Find(id)) {
    sound->gain = gain;
  }
}

bool Mixer::SetLoopRegion(int id, int64_t start, int64_t end) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sound* sound = Find(id);
  if (sound == nullptr || start < 0 || start >= end || end > sound->pcm->capacity()) {
    return false;
  }
  sound->loop = {start, end};
  return true;
}

void Mixer::Mix(float* out, int frames) {
  // Zeroed first because each voice adds into the buffer.
  std::fill_n(out, static_cast<size_t>(frames) * kMixChannels, 0.0f);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::unique_ptr<Sound>& sound : sounds_) {
      for (Voice& voice : sound->voices) {
        if (voice.playing) {
          MixVoice(voice, *sound->pcm, sound->loop, sound->gain, out, frames);
        }
      }
    }
  }
  // Voices together can pass full scale; what leaves the mixer never does,
  // whatever the device turns it into.
  for (float* sample = out; sample != out + static_cast<size_t>(frames) * kMixChannels; ++sample) {
    *sample = std::clamp(*sample, -1.0f, 1.0f);
  }
}

std::vector<float> Mixer::Render(int frames) {
  frames = std::max(frames, 0);
  std::vector<std::pair<std::shared_ptr<const PcmBuffer>, int64_t>> waits;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::unique_ptr<Sound>& sound : sounds_) {
      for (const Voice& voice : sound->voices) {
        if (voice.playing) {
          waits.emplace_back(sound->pcm, FramesNeeded(voice, *sound->pcm, sound->loop, frames));
        }
      }
    }
  }
  for (const auto& [pcm, needed] : waits) {
    // Waited on outside the lock, so the device thread can keep mixing while decoding catches up.
    pcm->WaitFor(needed);
  }
  std::vector<float> out(static_cast<size_t>(frames) * kMixChannels);
  Mix(out.data(), frames);
  return out;
}

}  // namespace kit
