/*
 * Keeps at most one controller open as pad 1 and a running count of wheel notches. HandleEvent
 * feeds in wheel turns and controller arrivals and removals as SDL reports them. Sample reads
 * keyboard, pad and mouse state into a kit::InputState on demand. TakeWheel hands over the notches
 * gathered since its last call and zeroes the count.
 */
#include "platform/sdl/input_devices.h"

#include "platform/sdl/key_table.h"
#include "platform/sdl/pad_table.h"

namespace sdl {

InputDevices::~InputDevices() { Close(); }

void InputDevices::OpenPad() {
  if (pad_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    pad_ = SDL_GameControllerOpen(i);
    if (pad_) return;
  }
}

void InputDevices::Close() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  wheel_ = 0;
}

void InputDevices::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports its notches negated, so negating them again keeps forward
      // positive.
      wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only the removal of the open pad matters; other controllers leaving change nothing.
      if (pad_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == event.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // Another controller still plugged in becomes pad 1.
        OpenPad();
      }
      break;
    default:
      break;
  }
}

void InputDevices::Sample(kit::InputState& out) const {
  int count = 0;
  const Uint8* keyboard = SDL_GetKeyboardState(&count);
  ReadKeys(keyboard, count, out.keys);
  out.padButtons = PadButtonWord(pad_);
  out.mouseButtons = MouseButtonMask(SDL_GetMouseState(&out.mouseX, &out.mouseY));
}

int InputDevices::TakeWheel() {
  const int notches = wheel_;
  wheel_ = 0;
  return notches;
}

}  // namespace sdl
