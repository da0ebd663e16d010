/*
 * Provides the kit's flat C-style calls (window, frame, drawing, text, files, input and sound)
 * over one static KitState reached through State(). Settings calls only store values until
 * StartKit starts the backend that InstallBackend put in place. After that, ScreenChanged and
 * DrawStateChanged push each change to the backend. Until the start, Device() returns null, so
 * device calls fail with -1. Loaded images, fonts, files and sounds live in per-kind HandleTables,
 * and a sound handle maps to an id in the mixer the backend also holds. The expected order is
 * InstallBackend, then settings, then StartKit, then per-frame calls, then StopKit.
 */
#include "platform/kit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "archive/archive_file_access.h"
#include "archive/archive_key.h"
#include "archive/full_path.h"
#include "archive/open_file_limit.h"
#include "platform/audio/decode_worker.h"
#include "platform/audio/loop_region.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_loader.h"
#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/handle_table.h"
#include "platform/kit_settings.h"
#include "platform/png_codec.h"
#include "platform/text_line_reader.h"
#include "platform/utf8_cut.h"

namespace kit {
namespace {

// Handle kinds (top bits of a handle).
constexpr int kImageKind = 0x01;
constexpr int kFontKind = 0x02;
constexpr int kFileKind = 0x03;
constexpr int kSoundKind = 0x04;

// Room for one formatted text drawn on screen; longer output is cut.
constexpr size_t kFormattedTextCapacity = 2048;

// An open data file. ReadTextLine reads it through `lines`, while ReadFileByte and IsFileAtEnd use
// the stream directly.
struct OpenFile {
  std::unique_ptr<FileStream> stream;
  TextLineReader lines;
};

// Everything the kit holds. InstallBackend replaces it whole with a fresh value, so settings,
// handles, mixer and decoder all return to their defaults there.
struct KitState {
  std::unique_ptr<Backend> backend;
  // True only between a successful backend Start and StopKit; Device() tests it.
  bool started = false;
  StartupSettings startup;
  ScreenSettings screen;
  DrawState draw;
  // Text that PrintDebugText gathers and PresentFrame hands to the backend every frame until
  // ClearDebugText empties it.
  std::string debugText;
  // Wheel notches taken from the backend that ReadMouseWheel has not yet reset.
  int wheel = 0;
  HandleTable<Image> images{kImageKind};
  HandleTable<Font> fonts{kFontKind};
  HandleTable<OpenFile> files{kFileKind};
  HandleTable<int> sounds{kSoundKind};  // the mixer's id of each sound
  // Shared with the backend, whose device thread may still pull from it.
  std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
  // Decodes sound files for LoadSoundFile.
  std::unique_ptr<DecodeWorker> decoder = std::make_unique<DecodeWorker>();
};

// A function-local static, so the state is built on first use.
KitState& State() {
  static KitState state;
  return state;
}

// The backend once it has started: only then can it draw, take pictures and
// fonts, present or be read for input.
Backend* Device() {
  KitState& state = State();
  return state.started ? state.backend.get() : nullptr;
}

// Keeps colour and blend values within 0..255: 300 becomes 255 and -4 becomes 0.
int ClampChannel(int value) { return std::clamp(value, 0, 255); }

// Before start the new screen settings are only stored; StartKit passes them to Start.
void ScreenChanged() {
  if (Backend* device = Device()) {
    device->ApplyScreenSettings(State().screen);
  }
}

// Before start the draw state is only stored; every draw call passes State().draw as well.
void DrawStateChanged() {
  if (Backend* device = Device()) {
    device->StateChanged(State().draw);
  }
}

// Formats into `out` (`capacity` bytes, at least 1). Output that does not fit
// is cut at a character boundary. Returns the length kept, -1 for a format
// that cannot be expanded.
int FormatBounded(char* out, size_t capacity, const char* format, va_list args) {
  // A null format is refused before vsnprintf sees it.
  if (format == nullptr) {
    return -1;
  }
  // vsnprintf returns the full length the output needs even when it cuts, which shows whether
  // cutting happened.
  const int full = std::vsnprintf(out, capacity, format, args);
  if (full < 0) {
    return -1;
  }
  size_t length = static_cast<size_t>(full);
  // With capacity 8 and a 10-byte result, vsnprintf kept 7 bytes. Fewer are kept when a multi-byte
  // character runs past byte 7.
  if (length >= capacity) {
    length = Utf8CompleteLength(out, capacity - 1);
  }
  // Needed after shortening, so the string ends at the kept length.
  out[length] = '\0';
  return static_cast<int>(length);
}

std::optional<Pixels> DecodeImageFile(const char* path) {
  if (path == nullptr) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    return std::nullopt;
  }
  // A file that cannot be read or decoded gives nullopt, which callers turn into -1.
  return DecodePng(bytes->data(), bytes->size());
}

// Hands a decoded picture to the device; the image shows the whole sheet.
std::optional<Image> UploadSheet(Pixels pixels) {
  Backend* device = Device();
  if (device == nullptr) {
    return std::nullopt;
  }
  Image image;
  // Shared and const, so the tiles cut from one sheet all point at the same pixels.
  image.sheet = std::make_shared<const Pixels>(std::move(pixels));
  image.sheetToken = device->UploadSheet(image.sheet);
  // A negative token from the device means the upload failed.
  if (image.sheetToken < 0) {
    return std::nullopt;
  }
  image.width = image.sheet->width;
  image.height = image.sheet->height;
  return image;
}

// Shared by the int and float entry points; only the int form asks for an integer centre.
int DrawRotated(float x, float y, double scale, double angle, int image, int transparent,
                int mirrorX, int mirrorY, bool integerCentre) {
  Backend* device = Device();
  const Image* shown = State().images.Find(image);
  if (device == nullptr || shown == nullptr) {
    return -1;
  }
  device->DrawImageRotated(image, *shown, x, y, scale, angle, transparent != 0, mirrorX != 0,
                           mirrorY != 0, integerCentre, State().draw);
  return 0;
}

// Tells the device of an operation on a loaded sound, then carries it out
// with `act`(mixer, the sound's mixer id), which returns the result. -1
// before the kit starts or for a handle that names no sound.
template <typename Act>
int OnSound(const SoundCall& call, Act act) {
  Backend* device = Device();
  if (device == nullptr) {
    return -1;
  }
  // The device is told before the handle is checked, so it also sees calls on handles that name no
  // sound.
  device->SoundCalled(call);
  const int* id = State().sounds.Find(call.handle);
  return id != nullptr ? act(*State().mixer, *id) : -1;
}

// The sound leaves the mixer before its table entry is removed, because `id` points into that
// entry.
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

// Before start no device is read, so callers get a default InputState.
InputState SampleInput() {
  InputState input;
  if (Backend* device = Device()) {
    device->SampleInput(input);
  }
  return input;
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
  KitState& state = State();
  // Drops every handle, every setting and the old mixer and decoder before the new backend goes
  // in.
  state = KitState{};
  state.backend = std::move(backend);
  // The file access follows the archive setting, which is back at its default.
  InstallDefaultFileAccess(state.startup.useArchive);
}

// Returns the installed backend whether or not it has started, unlike Device().
Backend* CurrentBackend() { return State().backend.get(); }

const StartupSettings& CurrentStartupSettings() { return State().startup; }

// Needs no started device. Returns false for an unknown handle or when the mixer refuses the
// range.
bool SetSoundLoopRegion(int sound, int64_t start, int64_t end) {
  const int* id = State().sounds.Find(sound);
  return id != nullptr && State().mixer->SetLoopRegion(*id, start, end);
}

}  // namespace kit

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
  // A length from 1 to 63 keeps the text; an empty text or one of 64 is stored as "".
  State().startup.archiveExtension = length >= 1 && length <= 63 ? extension : "";
  return 0;
}

int SetArchiveKey(const char* keyText) {
  if (keyText == nullptr) {
    // A null key clears the stored key rather than setting one.
    State().startup.archiveKey.reset();
  } else {
    // Longer key text is cut to kMaxArchiveKeyText bytes.
    State().startup.archiveKey = std::string(keyText).substr(0, kit::kMaxArchiveKeyText);
  }
  return 0;
}

// Swaps the file access only when the setting changes and the access in
// force is one of the kit's own; files already open read on as before.
int SetUseArchive(int flag) {
  kit::StartupSettings& startup = State().startup;
  // An unchanged value returns here, so the file access in force is not replaced.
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
  // Without InstallBackend there is nothing to start.
  if (!state.backend) {
    return -1;
  }
  // A second call after a successful start does nothing and returns 0.
  if (!state.started) {
    kit::RaiseOpenFileLimit();
    state.backend->UseMixer(state.mixer);
    // If Start fails, `started` stays false and a later call retries, handing the mixer over
    // again.
    if (!state.backend->Start(state.screen)) {
      return -1;
    }
    state.started = true;
  }
  return 0;
}

int StopKit() {
  kit::KitState& state = State();
  if (!state.backend) {
    return -1;
  }
  if (state.started) {
    state.backend->Stop();
    state.started = false;
  }
  // Image, font and sound handles are dropped and the mixer is emptied. Open files and all
  // settings stay, so a later StartKit reuses the settings.
  state.images.Clear();
  state.fonts.Clear();
  state.sounds.Clear();
  state.mixer->RemoveAll();
  return 0;
}

int SetScreenMode(int width, int height, int /*colourBits*/, int /*refreshRate*/) {
  // Colour bits and refresh rate are ignored; only positive sizes are stored.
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
  // The debug text is passed but not cleared here.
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
  // Reads the installed backend even before start; returns 0 when none is installed.
  kit::Backend* backend = State().backend.get();
  return backend != nullptr ? backend->Microseconds() : 0;
}

// --- Images and drawing -----------------------------------------------------

int LoadImageFile(const char* path, int /*flags*/) {
  std::optional<kit::Pixels> pixels = kit::DecodeImageFile(path);
  if (!pixels) {
    return -1;
  }
  std::optional<kit::Image> image = kit::UploadSheet(std::move(*pixels));
  return image ? State().images.Add(std::move(*image)) : -1;
}

int LoadImageTiles(const char* path, int count, int across, int down, int tileWidth,
                   int tileHeight, int* handles) {
  if (handles == nullptr || count <= 0) {
    return -1;
  }
  // Handles are set to -1 first, so every failure below leaves the array all -1.
  std::fill_n(handles, count, -1);
  if (across <= 0 || down <= 0 || tileWidth <= 0 || tileHeight <= 0 ||
      count > int64_t{across} * down) {
    return -1;
  }
  std::optional<kit::Pixels> pixels = kit::DecodeImageFile(path);
  if (!pixels) {
    return -1;
  }
  // Tiles run row by row, so the last row may be short.
  const int64_t columnsUsed = std::min(count, across);
  // Count 10 with across 4 uses 4 columns and (10 + 3) / 4 = 3 rows, so the sheet must be at least
  // 4 tile widths by 3 tile heights.
  const int64_t rowsUsed = (int64_t{count} + across - 1) / across;
  if (columnsUsed * tileWidth > pixels->width || rowsUsed * tileHeight > pixels->height) {
    return -1;
  }
  std::optional<kit::Image> sheet = kit::UploadSheet(std::move(*pixels));
  if (!sheet) {
    return -1;
  }
  kit::HandleTable<kit::Image>& images = State().images;
  for (int i = 0; i < count; ++i) {
    // Each tile copies the sheet image, sharing its pixels and token, and narrows the rectangle.
    // Tile 9 with across 4 sits at column 1, row 2.
    kit::Image tile = *sheet;
    tile.x = (i % across) * tileWidth;
    tile.y = (i / across) * tileHeight;
    tile.width = tileWidth;
    tile.height = tileHeight;
    handles[i] = images.Add(std::move(tile));
    if (handles[i] < 0) {
      // A failed Add undoes the tiles already added, so no partial set stays behind.
      for (int j = 0; j < i; ++j) {
        images.Remove(handles[j]);
      }
      std::fill_n(handles, count, -1);
      return -1;
    }
  }
  return 0;
}

int GetImageSize(int image, int* width, int* height) {
  const kit::Image* found = State().images.Find(image);
  if (found == nullptr) {
    return -1;
  }
  if (width != nullptr) *width = found->width;
  if (height != nullptr) *height = found->height;
  return 0;
}

int GetImageSizeF(int image, float* width, float* height) {
  int w = 0;
  int h = 0;
  // Goes through GetImageSize, so the failure cases are the same.
  if (GetImageSize(image, &w, &h) != 0) {
    return -1;
  }
  if (width != nullptr) *width = static_cast<float>(w);
  if (height != nullptr) *height = static_cast<float>(h);
  return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent,
                     int mirrorX, int mirrorY) {
  return kit::DrawRotated(static_cast<float>(x), static_cast<float>(y), scale, angle, image,
                          transparent, mirrorX, mirrorY, true);
}

int DrawImageRotatedF(float x, float y, double scale, double angle, int image, int transparent,
                      int mirrorX, int mirrorY) {
  return kit::DrawRotated(x, y, scale, angle, image, transparent, mirrorX, mirrorY, false);
}

int DrawImageQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  int image, int transparent) {
  kit::Backend* device = kit::Device();
  const kit::Image* shown = State().images.Find(image);
  if (device == nullptr || shown == nullptr) {
    return -1;
  }
  const kit::Point corners[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  device->DrawImageQuad(image, *shown, corners, transparent != 0, State().draw);
  return 0;
}

int SetBlendMode(int mode, int parameter) {
  // Other modes are refused without touching the draw state.
  if (mode != kBlendNone && mode != kBlendAlpha && mode != kBlendAdd) {
    return -1;
  }
  State().draw.blendMode = mode;
  State().draw.blendParam = kit::ClampChannel(parameter);
  kit::DrawStateChanged();
  return 0;
}

int SetTintColor(int r, int g, int b) {
  kit::DrawState& draw = State().draw;
  draw.tintR = kit::ClampChannel(r);
  draw.tintG = kit::ClampChannel(g);
  draw.tintB = kit::ClampChannel(b);
  kit::DrawStateChanged();
  return 0;
}

// Builds a 0x00RRGGBB value: (300, 128, -1) packs to 0xFF8000.
uint32_t PackColor(int r, int g, int b) {
  return (static_cast<uint32_t>(kit::ClampChannel(r)) << 16) |
         (static_cast<uint32_t>(kit::ClampChannel(g)) << 8) |
         static_cast<uint32_t>(kit::ClampChannel(b));
}

int DrawRectSmooth(float x1, float y1, float x2, float y2, uint32_t colour, int filled,
                   float thickness) {
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  device->DrawRect(x1, y1, x2, y2, colour, filled != 0, thickness, State().draw);
  return 0;
}

int DrawCircleSmooth(float cx, float cy, float radius, int segments, uint32_t colour, int filled,
                     float thickness) {
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  device->DrawCircle(cx, cy, radius, segments, colour, filled != 0, thickness, State().draw);
  return 0;
}

// --- Fonts and text ---------------------------------------------------------

// The face is the backend's choice: the game only ever asks for the default.
int CreateFontToHandle(const char* /*faceName*/, int size, int thickness, int fontType) {
  kit::Backend* device = kit::Device();
  // Size must be positive; thickness and type are passed on unchecked.
  if (device == nullptr || size <= 0) {
    return -1;
  }
  kit::Font font;
  font.size = size;
  font.thickness = thickness;
  font.type = fontType;
  font.token = device->CreateFont(size, thickness, fontType);
  // A negative token from the device means the font was not made.
  return font.token < 0 ? -1 : State().fonts.Add(font);
}

int QueryFontState(int font, int* size, int* thickness, int* fontType) {
  const kit::Font* found = State().fonts.Find(font);
  if (found == nullptr) {
    return -1;
  }
  if (size != nullptr) *size = found->size;
  if (thickness != nullptr) *thickness = found->thickness;
  if (fontType != nullptr) *fontType = found->type;
  return 0;
}

int GetFontPixelSize(int font) {
  const kit::Font* found = State().fonts.Find(font);
  return found != nullptr ? found->size : -1;
}

// Vertical text is refused: nothing in the game writes it.
int DrawStringAt(float x, float y, const char* text, uint32_t colour, int font,
                 uint32_t edgeColour, int vertical) {
  kit::Backend* device = kit::Device();
  const kit::Font* found = State().fonts.Find(font);
  if (device == nullptr || found == nullptr || text == nullptr || vertical != 0) {
    return -1;
  }
  device->DrawText(font, *found, x, y, text, colour, edgeColour, State().draw);
  return 0;
}

int DrawFormattedStringAt(float x, float y, uint32_t colour, int font, const char* format, ...) {
  char text[kit::kFormattedTextCapacity];
  va_list args;
  va_start(args, format);
  const int length = kit::FormatBounded(text, sizeof text, format, args);
  va_end(args);
  // A format that cannot be expanded draws nothing.
  return length < 0 ? -1 : DrawStringAt(x, y, text, colour, font);
}

int PrintDebugText(const char* format, ...) {
  std::string& debugText = State().debugText;
  // The room counts what is left, the terminating zero included. Each append keeps at most room -
  // 1 bytes, so debugText stays below kDebugTextCapacity and room stays at least 1, as
  // FormatBounded needs.
  const size_t room = kDebugTextCapacity - debugText.size();  // the zero included
  // Sized to the whole capacity, so any room fits.
  char piece[kDebugTextCapacity];
  va_list args;
  va_start(args, format);
  const int length = kit::FormatBounded(piece, room, format, args);
  va_end(args);
  if (length < 0) {
    return -1;
  }
  // Once the room is used up, later calls append nothing but still return 0.
  debugText.append(piece, static_cast<size_t>(length));
  return 0;
}

int ClearDebugText() {
  State().debugText.clear();
  return 0;
}

// --- Files of the data tree -------------------------------------------------

int OpenReadFile(const char* path, int /*flags*/) {
  if (path == nullptr) {
    // This call signals failure with 0, not -1.
    return 0;
  }
  std::unique_ptr<kit::FileStream> stream = kit::CurrentFileAccess().Open(path);
  if (!stream) {
    return 0;
  }
  // A new file starts with an empty line reader.
  const int handle = State().files.Add(kit::OpenFile{std::move(stream), {}});
  return handle < 0 ? 0 : handle;
}

int ReadTextLine(char* buffer, int bufferSize, int file) {
  kit::OpenFile* open = State().files.Find(file);
  return open != nullptr ? open->lines.ReadLine(*open->stream, buffer, bufferSize) : -1;
}

int ReadFileByte(int file) {
  kit::OpenFile* open = State().files.Find(file);
  uint8_t byte = 0;
  // A short read, as at the end of the file, gives -1, the same as a bad handle.
  if (open == nullptr || open->stream->Read(&byte, 1) != 1) {
    return -1;
  }
  return byte;
}

int IsFileAtEnd(int file) {
  const kit::OpenFile* open = State().files.Find(file);
  if (open == nullptr) {
    return -1;
  }
  // The file is at its end once the position equals the size.
  return open->stream->Tell() == open->stream->Size() ? 1 : 0;
}

int ReleaseHandle(int handle) {
  kit::KitState& state = State();
  // Tries files, images, fonts, then sounds, stopping at the first table that removes the handle.
  const bool released = state.files.Remove(handle) || state.images.Remove(handle) ||
                        state.fonts.Remove(handle) || kit::ReleaseSound(handle);
  return released ? 0 : -1;
}

// --- Input ------------------------------------------------------------------

int ReadKeyboard(uint8_t keys[256]) {
  if (keys == nullptr) {
    return -1;
  }
  const kit::InputState input = kit::SampleInput();
  std::copy(std::begin(input.keys), std::end(input.keys), keys);
  return 0;
}

int IsKeyDown(int keyCode) {
  // Codes outside 0..255 read as up.
  if (keyCode < 0 || keyCode > 255) {
    return 0;
  }
  // Each query samples the device again.
  return kit::SampleInput().keys[keyCode] != 0 ? 1 : 0;
}

int ReadPadButtons(int pad) {
  // Only pad 1 is read; any other pad reports no buttons.
  return pad == 1 ? static_cast<int>(kit::SampleInput().padButtons) : 0;
}

int ReadMouseButtons() { return kit::SampleInput().mouseButtons; }

int ReadMousePosition(int* x, int* y) {
  const kit::InputState input = kit::SampleInput();
  if (x != nullptr) *x = input.mouseX;
  if (y != nullptr) *y = input.mouseY;
  return 0;
}

int ReadMouseWheel(int reset) {
  kit::KitState& state = State();
  if (kit::Backend* device = kit::Device()) {
    state.wheel += device->TakeMouseWheel();
  }
  // Suppose the backend gives 2 notches, then 1. Calls without reset return 2, then 3. A call with
  // reset returns the total and starts again from 0.
  const int notches = state.wheel;
  if (reset != 0) {
    state.wheel = 0;
  }
  return notches;
}

// --- Sound ------------------------------------------------------------------

int LoadSoundFile(const char* path, int playBuffers, int /*unused*/) {
  kit::KitState& state = State();
  kit::Backend* device = kit::Device();
  if (device == nullptr) {
    return -1;
  }
  // The call carries handle -1 until a sound is stored, so the device also learns of failed loads.
  kit::SoundCall call{kit::SoundOp::Load, -1, path != nullptr ? path : ""};
  call.playBuffers = playBuffers;
  if (path != nullptr) {
    kit::LoadedSound sound = kit::LoadOggSound(path, *state.decoder);
    // A file that does not load leaves the handle at -1.
    if (sound.pcm) {
      const int id = state.mixer->AddSound(std::move(sound.pcm), playBuffers);
      // A loop that does not fit the sound is ignored: it loops whole.
      if (sound.loop) {
        state.mixer->SetLoopRegion(id, sound.loop->start, sound.loop->end);
      }
      call.handle = state.sounds.Add(id);
      // If the handle table refuses the sound, the mixer drops it, so nothing is left without a
      // handle.
      if (call.handle < 0) {
        state.mixer->RemoveSound(id);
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
    // The type is checked inside the act, so an unknown type still reaches the device but plays
    // nothing and returns -1.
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
    // The volume goes to the mixer unchanged.
    mixer.SetVolume(id, volume);
    return 0;
  });
}
