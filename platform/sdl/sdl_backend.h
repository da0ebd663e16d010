// The kit's backend on SDL: a window with a vsync'd renderer, or, offscreen,
// a software renderer drawing into a picture in memory (for tools and tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/backend.h"
#include "platform/input_script.h"

namespace sdl {

struct Options {
  // No display: SDL's offscreen video driver and a software renderer.
  bool offscreen = false;
  // The clock advances exactly kit::kFixedFrameMicroseconds per presented frame.
  bool fixedClock = false;
  // Pump reports the end once this many frames have been presented; -1 never.
  int closeAfterFrames = -1;
  // Replaces the devices: the state of frame n is read while n frames have
  // been presented.
  std::optional<kit::InputScript> input;
  // Frames (counted from 1 by presents) to read back as RGBA and hand to
  // `onFrame`, just before they are presented.
  std::set<int> captureFrames;
  std::function<void(int presentedFrame, const kit::Pixels& frame)> onFrame;
  // Told of every frame (counted from 1) just before it is presented, after
  // any read-back. Frame 1 is presented right after the game's start-up.
  std::function<void(int presentedFrame)> beforePresent;
};

std::unique_ptr<kit::Backend> MakeBackend(const Options& options);

}  // namespace sdl
