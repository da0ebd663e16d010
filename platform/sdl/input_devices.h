// The player's devices: keyboard, mouse with its wheel, and pad 1 (the first
// game controller found, picked up again when one is plugged in later).
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace sdl {

class InputDevices {
 public:
  InputDevices() = default;
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // Opens the first controller, if any. Needs SDL's controller subsystem.
  void OpenPad();
  void Close();

  // Wheel turns and controllers coming and going.
  void HandleEvent(const SDL_Event& event);

  void Sample(kit::InputState& out) const;
  // Wheel notches since the last call, positive forward.
  int TakeWheel();

 private:
  SDL_GameController* pad_ = nullptr;
  int wheel_ = 0;
};

}  // namespace sdl
