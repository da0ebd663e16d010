// A battle started by the story on the real game stepped headless, with the
// virtual buttons on the pad and the sounds its screens play, for the tests
// of the screens the battle flow opens.
#pragma once

#include <string>
#include <vector>

#include "platform/input_script.h"
#include "tests/battle/battle_fixture.h"
#include "tests/settings/settings_fixture.h"

namespace battle_testing {

using settings_testing::kPadA;
using settings_testing::kPadB;
using settings_testing::kPadDown;
using settings_testing::kPadLeft;
using settings_testing::kPadRight;
using settings_testing::kPadUp;
using settings_testing::kPadX;
using settings_testing::kPadY;

// The battle runs its first flow line in frame 1, so a screen it opens takes
// input from frame 2; presses kPressGap frames apart count one by one, the
// first after kFirstPress + kPressGap frames.
constexpr int kFirstPress = 2;
constexpr int kPressGap = 5;
constexpr int kNoPress = -1;  // a gap in a press sequence

// Several pad bits pressed in the same frame.
using Chord = std::vector<int>;

class BattleScreenTest : public settings_testing::SettingsTest {
 protected:
  // Starts the story with a battle whose flow is these lines, and one chord
  // of pad presses every kPressGap frames; runs frame 1.
  void StartBattle(const std::vector<std::string>& flow, const std::vector<Chord>& presses = {});

  SubGame& battle() { return RunningBattle(game()); }
  // The sound effects played so far with this name ("Decision.ogg").
  int Count(const std::string& effect);
  // The effects played after the first `skip`.
  std::vector<std::string> EffectsAfter(size_t skip);
};

}  // namespace battle_testing
