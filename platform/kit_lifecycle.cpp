/*
 * Handles the game's start-up settings, life cycle and frame calls. Setters write into the shared
 * state. The screen setters then call ScreenChanged, which passes the settings to the backend only
 * once it has started. StartKit starts the installed backend once. StopKit waits for pending
 * writes, stops the backend, replaces the loader and clears every image, font and sound table and
 * store. The frame calls forward to the started device and return -1 before it.
 */
#include "platform/kit.h"

#include <string>

#include "archive/archive_file_access.h"
#include "archive/archive_key.h"
#include "archive/open_file_limit.h"
#include "platform/kit_state.h"
#include "platform/path_text.h"

using kit::State;

// --- Start-up settings and life cycle ---------------------------------------

int SetWindowIconResource(int resourceId) {
  State().screen.iconResource = resourceId;
  kit::ScreenChanged();
  return 0;
}

// An empty extension, or one of 64 characters or more, leaves the built-in one.
int SetArchiveExtension(const char* extension) {
  if (extension == nullptr) {
    return -1;
  }
  const size_t length = kit::Utf16Length(extension);
  // The length is counted in UTF-16 units: 63 ASCII characters are kept, but 32 four-byte
  // characters count 64 units and leave the built-in extension.
  State().startup.archiveExtension = length >= 1 && length <= 63 ? extension : "";
  return 0;
}

int SetArchiveKey(const char* keyText) {
  if (keyText == nullptr) {
    // A null key clears any key set before; other text is cut to kMaxArchiveKeyText bytes.
    State().startup.archiveKey.reset();
  } else {
    State().startup.archiveKey = std::string(keyText).substr(0, kit::kMaxArchiveKeyText);
  }
  return 0;
}

// Swaps the file access only when the setting changes and the access in
// force is one of the kit's own; files already open read on as before.
int SetUseArchive(int flag) {
  kit::StartupSettings& startup = State().startup;
  // Setting the same value again returns at once without installing a new file access.
  if (startup.useArchive == (flag != 0)) {
    return 0;
  }
  startup.useArchive = flag != 0;
  kit::InstallDefaultFileAccess(startup.useArchive);
  return 0;
}

int SetLogFileOutput(int flag) {
  State().startup.logFile = flag != 0;
  return 0;
}

int SetStringCodePage(int codePage) {
  State().startup.codePage = codePage;
  return 0;
}

int ChangeWindowMode(int windowed) {
  State().startup.windowed = windowed != 0;
  return 0;
}

int StartKit() {
  kit::KitState& state = State();
  // -1 until a backend is installed. Once started, later calls return 0 without starting again.
  if (!state.backend) {
    return -1;
  }
  if (!state.started) {
    kit::RaiseOpenFileLimit();
    // The mixer is handed over before Start, so the backend has it when its device begins.
    state.backend->UseMixer(state.mixer);
    if (!state.backend->Start(state.screen)) {
      return -1;
    }
    // started is set only on success, so a failed Start can be tried again by calling StartKit.
    state.started = true;
  }
  return 0;
}

int StopKit() {
  kit::KitState& state = State();
  // What the game saved last must be on the disk before the program ends.
  state.writer->WaitForAll();
  // Pending writes are waited for even when no backend is installed.
  if (!state.backend) {
    return -1;
  }
  if (state.started) {
    state.backend->Stop();
    state.started = false;
  }
  // Decodes under way finish first; nothing queued is started.
  state.loader = std::make_unique<kit::FileLoader>(kit::LoaderThreadCount());
  // Cleared after the loader is replaced, so no decode still running is left for a cleared table.
  state.images.Clear();
  state.imageStore.Clear();
  state.fonts.Clear();
  state.sounds.Clear();
  state.soundStore.clear();
  state.mixer->RemoveAll();
  return 0;
}

int SetScreenMode(int width, int height, int /*colourBits*/, int /*refreshRate*/) {
  // Zero or negative sizes are refused and the previous size stays.
  if (width <= 0 || height <= 0) {
    return -1;
  }
  State().screen.width = width;
  State().screen.height = height;
  kit::ScreenChanged();
  return 0;
}

int MoveWindowTo(int x, int y) {
  State().screen.windowX = x;
  State().screen.windowY = y;
  kit::ScreenChanged();
  return 0;
}

int SetClearColor(int r, int g, int b) {
  kit::ScreenSettings& screen = State().screen;
  // Each channel is clamped to 0 to 255: 300 becomes 255, -5 becomes 0.
  screen.clearR = kit::ClampChannel(r);
  screen.clearG = kit::ClampChannel(g);
  screen.clearB = kit::ClampChannel(b);
  kit::ScreenChanged();
  return 0;
}

int SetWindowTitle(const char* title) {
  if (title == nullptr) {
    return -1;
  }
  State().screen.title = title;
  kit::ScreenChanged();
  return 0;
}

int SetDefaultFontWeight(int weight) {
  State().startup.fontWeight = weight;
  return 0;
}

int SetDefaultFontStyle(int style) {
  State().startup.fontStyle = style;
  return 0;
}

int WaitForAnyKey() {
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  device->WaitForAnyKey();
  return 0;
}

// --- Frame ------------------------------------------------------------------

int SetRenderTarget(int target) { return target == kBackBuffer ? 0 : -1; }

int PresentFrame() {
  kit::Backend* device = kit::Device();
  // The state's debug text is handed to every Present.
  return device != nullptr ? device->Present(State().debugText) : -1;
}

int PumpMessages() {
  kit::Backend* device = kit::Device();
  return device != nullptr ? device->Pump() : -1;
}

int ClearRenderTarget() {
  kit::Backend* device = kit::Device();
  const kit::ScreenSettings& screen = State().screen;
  return device != nullptr ? device->Clear(screen.clearR, screen.clearG, screen.clearB) : -1;
}

int64_t GetMicroseconds() {
  kit::Backend* backend = State().backend.get();
  // Uses the installed backend rather than Device(), so time can be read before StartKit; 0 with
  // no backend.
  return backend != nullptr ? backend->Microseconds() : 0;
}

