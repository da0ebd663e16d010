// The seam between the kit's operations (kit.h) and the device that carries
// them out. The kit keeps handles, decoded pictures, fonts, the debug text,
// files and the draw state itself and hands each backend only finished
// requests. Two backends exist: the SDL window (or its offscreen twin) and the
// headless recorder used by the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class Mixer;

// One frame of the fixed clocks used by tests and tools: exactly 1/64 s, so
// sums of frame times in float stay exact.
constexpr int64_t kFixedFrameMicroseconds = 15625;

// Leaves the bytes a resize adds unset, so a decoder that writes every byte
// of a picture is not preceded by a pass that zeroes them all.
template <typename T>
struct UnsetOnResize : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetOnResize<U>;
  };
  UnsetOnResize() = default;
  template <typename U>
  UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// RGBA pixels, 8 bits a channel, rows top to bottom, no padding. Whoever
// resizes the bytes writes them all.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t, UnsetOnResize<uint8_t>> rgba;
};

// What one image handle shows: a rectangle of a decoded sheet. Tiles cut
// from one file share its sheet.
struct Image {
  std::shared_ptr<const Pixels> sheet;
  int sheetToken = 0;  // the backend's upload of the sheet
  int x = 0, y = 0, width = 0, height = 0;
};

struct Font {
  int size = 0;
  int thickness = 0;
  int type = 0;
  int token = 0;  // the backend's font object
};

// Blend mode and tint in force for a draw.
struct DrawState {
  int blendMode = 0;  // KitBlendMode
  int blendParam = 0;
  int tintR = 255, tintG = 255, tintB = 255;
};

struct Point {
  float x = 0, y = 0;
};

// Device state at the moment it is read.
struct InputState {
  uint8_t keys[256] = {};  // 1 down, by kit key code
  uint32_t padButtons = 0;
  int mouseButtons = 0;
  int mouseX = 0, mouseY = 0;
};

enum class SoundOp { Load, Start, Stop, Volume };

// One sound operation as the game made it. Fields the operation does not use
// stay at their defaults.
struct SoundCall {
  SoundOp op = SoundOp::Load;
  int handle = -1;      // the sound; for a load the new handle, -1 on failure
  std::string path;     // Load
  int playBuffers = 0;  // Load
  int playType = 0;     // Start
  int fromTop = 0;      // Start
  int volume = 0;       // Volume, as given (the kit clamps it)
};

struct ScreenSettings {
  int width = 640, height = 480;
  int windowX = 0, windowY = 0;
  int clearR = 0, clearG = 0, clearB = 0;
  std::string title;
  int iconResource = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Life cycle. Start opens the device with the settings made so far; later
  // changes arrive through ApplyScreenSettings.
  virtual bool Start(const ScreenSettings& settings) = 0;
  virtual void Stop() = 0;
  virtual void ApplyScreenSettings(const ScreenSettings& settings) = 0;

  // Frame. Present shows the frame with the debug text drawn over it.
  virtual int Present(const std::string& debugText) = 0;
  virtual int Pump() = 0;
  virtual int Clear(int r, int g, int b) = 0;
  virtual int64_t Microseconds() = 0;
  virtual void WaitForAnyKey() = 0;

  // Resources: a decoded sheet or a font becomes a backend token. A released
  // sheet is drawn no more; the backend lets go of it and all it made from it.
  virtual int UploadSheet(const std::shared_ptr<const Pixels>& sheet) = 0;
  virtual void ReleaseSheet(int token) = 0;
  virtual int CreateFont(int size, int thickness, int type) = 0;

  // Draws. The handle is the kit's, for the record; the image is what it shows.
  virtual void DrawImageRotated(int handle, const Image& image, float cx, float cy, double scale,
                                double angle, bool transparent, bool mirrorX, bool mirrorY,
                                bool integerCentre, const DrawState& state) = 0;
  virtual void DrawImageQuad(int handle, const Image& image, const Point corners[4],
                             bool transparent, const DrawState& state) = 0;
  virtual void DrawRect(float x1, float y1, float x2, float y2, uint32_t colour, bool filled,
                        float thickness, const DrawState& state) = 0;
  virtual void DrawCircle(float cx, float cy, float radius, int segments, uint32_t colour,
                          bool filled, float thickness, const DrawState& state) = 0;
  // The text is only read during the call.
  virtual void DrawText(int fontHandle, const Font& font, float x, float y, std::string_view text,
                        uint32_t colour, uint32_t edgeColour, const DrawState& state) = 0;
  // Blend and tint changes, for backends that record them as events.
  virtual void StateChanged(const DrawState& state) = 0;

  // Input: the device's current state, and the wheel notches since the last
  // call.
  virtual void SampleInput(InputState& out) = 0;
  virtual int TakeMouseWheel() = 0;

  // Sound. The kit mixes every sound itself; just before Start it hands over
  // its mixer, from which a backend with an audio device pulls the mix on the
  // device's thread (Mixer::Mix). The mixer stays valid while it is held.
  virtual void UseMixer(std::shared_ptr<Mixer> /*mixer*/) {}
  // Told of every sound operation made after Start, for backends that record
  // them.
  virtual void SoundCalled(const SoundCall& /*call*/) {}
};

// Puts a backend in place and resets every table of the kit (handles, debug
// text, draw state, settings). The kit owns the backend from then on.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

}  // namespace kit
