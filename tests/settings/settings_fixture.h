// The real game stepped headless, with the sounds the settings screens play
// and a key map that puts the virtual buttons on the pad.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "framework/actor.h"
#include "platform/input_script.h"
#include "tests/support/game_harness.h"

namespace settings_testing {

// Pad 1 bits of the virtual buttons under kPadKeyMap.
enum PadBit { kPadDown = 0, kPadLeft, kPadRight, kPadUp, kPadA, kPadB, kPadX, kPadY };

class SettingsTest : public ::testing::Test {
 protected:
  // Starts the game on a first story script of these lines; the key map is
  // then set to kPadKeyMap.
  void StartWith(const std::vector<std::string>& lines, const kit::InputScript& input = {});

  Game& game() { return harness.game(); }
  float Volume(const char* name) { return *game().FloatSetting(name); }
  int MainState() { return *game().IntSetting("MainState"); }
  // The effects started so far, by file name without its folder, in order.
  std::vector<std::string> EffectsPlayed();
  // The live actor of that type, or null.
  template <typename T>
  T* Find() {
    for (Actor* actor : game().actors()) {
      if (T* found = dynamic_cast<T*>(actor); found && actor->alive()) return found;
    }
    return nullptr;
  }

  testing_support::GameHarness harness;
};

// The key map in assignment order (Up, Down, Left, Right, A, B, X, Y, L, R,
// START, SELECT): each virtual button on its pad bit.
extern const int kPadKeyMap[12];

// Holds a pad bit for the four polls a virtual button needs: it reads as
// pressed in frame `from` + 3.
void PressPad(kit::InputScript& input, int bit, int from);
// Taps a key in one frame: its release shows in the next frame.
void TapKey(kit::InputScript& input, int key, int frame);

// Assigns the twelve buttons of a button screen that is already open, one
// pad bit a frame from frame `from` on with a free frame between, in
// assignment order as kPadKeyMap has them. Returns the frame of the last.
int AssignPadMap(kit::InputScript& input, int from);

// A settings file of these values with a matching hash line.
std::string HashedText(const std::vector<int>& values);

}  // namespace settings_testing
