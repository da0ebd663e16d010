// The headless backend: no window and no device. It records what each frame
// drew, which blend and tint were in force, the sound operations and the
// debug text; it renders the kit's sound mix on request; it plays back
// scripted input; its clock advances exactly 15,625 us per presented frame,
// so a frame lasts exactly 1/64 s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input_script.h"

namespace headless {

struct Options {
  // PumpMessages reports the window closed once this many frames have been
  // presented (the initial present counts); -1 never.
  int closeAfterFrames = -1;
  bool failStart = false;
  // Fail the operation at the given presented-frame count; -1 never.
  int failPumpAt = -1;
  int failClearAt = -1;
  int failPresentAt = -1;
  kit::InputScript input;
  // Off for long runs (benchmarks): frames are counted but nothing is kept.
  bool recordFrames = true;
};

enum class DrawKind { Image, Quad, Rect, Circle, Text, State };

// One recorded call. Fields that the kind does not use stay at their defaults.
struct DrawRecord {
  DrawKind kind = DrawKind::Image;
  int handle = -1;  // image or font handle
  float x = 0, y = 0;  // image centre, rect first corner, circle centre, text top-left
  float x2 = 0, y2 = 0;  // rect second corner
  double scale = 1, angle = 0;
  bool transparent = false, mirrorX = false, mirrorY = false, integerCentre = false;
  kit::Image image;  // what an image or quad draw showed: sheet and rectangle
  kit::Point corners[4];  // quads
  float radius = 0;
  int segments = 0;
  uint32_t colour = 0, edgeColour = 0;
  bool filled = false;
  float thickness = 0;
  std::string text;
  kit::DrawState state;  // in force for the draw (or the new state for State)
};

struct Frame {
  std::vector<DrawRecord> draws;
  std::vector<kit::SoundCall> sounds;  // in the order they were made
  std::string debugText;  // the debug text when the frame was presented
  bool cleared = false;
};

struct Events {
  bool started = false;
  bool stopped = false;
  bool waitedForKey = false;
  kit::ScreenSettings screen;
};

// Installs a fresh headless backend (resetting the whole kit).
void Install(const Options& options = {});

// Frame n holds what was drawn before the n-th present completed; the frame
// being drawn now is the last one.
const std::vector<Frame>& Frames();
int PresentedFrames();
// Sheets uploaded and not yet released.
int LiveSheets();
const Events& Lifecycle();

// The next `frames` frames of the kit's sound mix (kit::kMixRate,
// interleaved stereo), rendered offline: the same calls always give the same
// samples. Empty before the kit has started.
std::vector<float> RenderAudio(int frames);

}  // namespace headless
