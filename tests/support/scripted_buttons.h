// Input for tests that play the game: the virtual buttons a test asks for,
// in the states it gives, for the next poll only. Installed as the game's
// input provider in place of the key map.
#pragma once

#include "framework/virtual_buttons.h"

namespace testing_support {

class ScriptedButtons : public IInputProvider {
 public:
  // Every button up after this poll, so a press lasts one frame.
  void Poll(const int*, int* out) override {
    for (int i = 0; i < kVirtualButtonCount; ++i) {
      out[i] = next_[i];
      next_[i] = kButtonUp;
    }
  }
  // The state `button` has in the next poll (a press by default).
  void Set(int button, int state = kButtonPressed) { next_[button] = state; }

 private:
  int next_[kVirtualButtonCount] = {};
};

}  // namespace testing_support
