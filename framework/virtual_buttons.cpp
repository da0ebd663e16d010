#include "framework/virtual_buttons.h"

#include "platform/kit.h"

namespace {

// Key-map entry that drives each output index: the map is kept in the order
// the button screen asks for the buttons, not in index order.
constexpr int kKeyMapEntryOf[kVirtualButtonCount] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 11, 10};

bool IsCodeDown(int code) {
  if (code < 0) return false;
  if (code < kPadCodeBase) return IsKeyDown(code) != 0;
  int bit = (code - kPadCodeBase) % 32;
  return (static_cast<unsigned>(ReadPadButtons(1)) >> bit) & 1u;
}

}  // namespace

void PollVirtualButtons(ButtonPollState& state, const int* keyMap, int* out) {
  bool raw[kVirtualButtonCount];
  for (int i = 0; i < kVirtualButtonCount; ++i) raw[i] = IsCodeDown(keyMap[kKeyMapEntryOf[i]]);

  for (int i = 0; i < kVirtualButtonCount; ++i) {
    if (raw[i]) {
      if (state.hold[i] < 4) ++state.hold[i];  // counting further changes nothing
      state.down[i] = state.hold[i] >= 4;
    } else {
      state.hold[i] = 0;
      state.down[i] = false;
    }
    if (state.down[i]) {
      out[i] = state.prev[i] ? kButtonHeld : kButtonPressed;
    } else {
      out[i] = state.prev[i] ? kButtonReleased : kButtonUp;
    }
    state.prev[i] = state.down[i];
  }
}
