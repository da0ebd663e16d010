/*
 * Answers the game's input queries. Each query samples a fresh InputState from the started
 * backend; before StartKit there is no device and a default InputState is read instead. The mouse
 * wheel is the exception: notches taken from the device are added to a counter in the shared
 * state, which keeps them until a caller asks for a reset.
 */
#include "platform/kit.h"

#include <algorithm>
#include <iterator>

#include "platform/kit_state.h"

namespace kit {
namespace {

InputState SampleInput() {
  InputState input;
  // Before StartKit succeeds, Device() is null and the default sample is returned unchanged.
  if (Backend* device = Device()) {
    device->SampleInput(input);
  }
  return input;
}

}  // namespace
}  // namespace kit

using kit::State;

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
  // Codes outside 0 to 255 read as up rather than indexing past the 256 keys.
  if (keyCode < 0 || keyCode > 255) {
    return 0;
  }
  return kit::SampleInput().keys[keyCode] != 0 ? 1 : 0;
}

int ReadPadButtons(int pad) {
  // Only pad 1 is read; any other pad number gives 0.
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
    // Device notches add to the stored total: if the device reports 2 and then 1, calls with reset
    // 0 return 2 and then 3.
    state.wheel += device->TakeMouseWheel();
  }
  const int notches = state.wheel;
  if (reset != 0) {
    state.wheel = 0;
  }
  return notches;
}

