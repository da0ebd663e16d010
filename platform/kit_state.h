// The kit's own state, shared by the files that carry out its operations:
// settings, handle tables, the debug text, the draw state and the sound mixer.
// Internal to the platform layer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/decode_worker.h"
#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/file_loader.h"
#include "platform/file_writer.h"
#include "platform/handle_table.h"
#include "platform/image_store.h"
#include "platform/kit_settings.h"
#include "platform/text_line_reader.h"

namespace kit {

// Handle kinds (top bits of a handle).
constexpr int kImageKind = 0x01;
constexpr int kFontKind = 0x02;
constexpr int kFileKind = 0x03;
constexpr int kSoundKind = 0x04;

struct OpenFile {
  std::unique_ptr<FileStream> stream;
  TextLineReader lines;
};

// A decoded sound shared by every handle loaded from its file while any of
// them lives.
struct SharedSound {
  std::weak_ptr<PcmBuffer> pcm;
  std::optional<LoopPoints> loop;
};

// Loader threads: enough to decode a start-up's pictures side by side, few
// enough to leave the machine to the game.
int LoaderThreadCount();

struct KitState {
  std::unique_ptr<Backend> backend;
  bool started = false;
  StartupSettings startup;
  ScreenSettings screen;
  DrawState draw;
  std::string debugText;
  int wheel = 0;
  HandleTable<Image> images{kImageKind};
  HandleTable<Font> fonts{kFontKind};
  HandleTable<OpenFile> files{kFileKind};
  int filesOpened = 0;  // by OpenReadFile, not read ahead
  HandleTable<int> sounds{kSoundKind};  // the mixer's id of each sound
  ImageStore imageStore;
  std::map<std::string, SharedSound> soundStore;  // by load key
  // Shared with the backend, whose device thread may still pull from it.
  std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
  std::unique_ptr<DecodeWorker> decoder = std::make_unique<DecodeWorker>();
  // Replaced with the state, it finishes its writes first.
  std::unique_ptr<FileWriter> writer = std::make_unique<FileWriter>();
  // Last, so its threads stop before anything else goes.
  std::unique_ptr<FileLoader> loader = std::make_unique<FileLoader>(LoaderThreadCount());
};

KitState& State();

// The backend once it has started: only then can it draw, take pictures and
// fonts, present or be read for input.
Backend* Device();

int ClampChannel(int value);
void ScreenChanged();
void DrawStateChanged();

// Formats into `out` (`capacity` bytes, at least 1). Output that does not fit
// is cut at a character boundary. Returns the length kept, -1 for a format
// that cannot be expanded.
int FormatBounded(char* out, size_t capacity, const char* format, va_list args);

// Frees a sound handle; false when it names no sound.
bool ReleaseSound(int handle);
// Frees an image handle and, with its last handle, its sheet; false when it
// names no image.
bool ReleaseImage(int handle);

}  // namespace kit
