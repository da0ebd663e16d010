#include "platform/kit_state.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "archive/archive_file_access.h"
#include "platform/audio/loop_region.h"
#include "platform/utf8_cut.h"

namespace kit {

KitState& State() {
  static KitState state;
  return state;
}

Backend* Device() {
  KitState& state = State();
  return state.started ? state.backend.get() : nullptr;
}

int ClampChannel(int value) { return std::clamp(value, 0, 255); }

void ScreenChanged() {
  if (Backend* device = Device()) {
    device->ApplyScreenSettings(State().screen);
  }
}

void DrawStateChanged() {
  if (Backend* device = Device()) {
    device->StateChanged(State().draw);
  }
}

int FormatBounded(char* out, size_t capacity, const char* format, va_list args) {
  if (format == nullptr) {
    return -1;
  }
  const int full = std::vsnprintf(out, capacity, format, args);
  if (full < 0) {
    return -1;
  }
  size_t length = static_cast<size_t>(full);
  if (length >= capacity) {
    length = Utf8CompleteLength(out, capacity - 1);
  }
  out[length] = '\0';
  return static_cast<int>(length);
}

bool ReleaseSound(int handle) {
  KitState& state = State();
  const int* id = state.sounds.Find(handle);
  if (id == nullptr) {
    return false;
  }
  state.mixer->RemoveSound(*id);
  state.sounds.Remove(handle);
  return true;
}

bool ReleaseImage(int handle) {
  KitState& state = State();
  const Image* image = state.images.Find(handle);
  if (image == nullptr) {
    return false;
  }
  const int token = image->sheetToken;
  state.images.Remove(handle);
  state.imageStore.Release(token, 1, Device());
  return true;
}

int LoaderThreadCount() {
  // The game thread mostly waits while the preload decodes, so every core
  // may take a thread; at least two, so a load still overlaps another.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 2, 4);
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  KitState& state = State();
  // The last backend's loader threads may still read the state being
  // replaced (the file access reads the start-up settings): they end first.
  state.loader.reset();
  state = KitState{};
  state.backend = std::move(backend);
  // The file access follows the archive setting, which is back at its default.
  InstallDefaultFileAccess(state.startup.useArchive);
}

Backend* CurrentBackend() { return State().backend.get(); }

const StartupSettings& CurrentStartupSettings() { return State().startup; }

bool SetSoundLoopRegion(int sound, int64_t start, int64_t end) {
  const int* id = State().sounds.Find(sound);
  return id != nullptr && State().mixer->SetLoopRegion(*id, start, end);
}

}  // namespace kit
