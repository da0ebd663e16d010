/*
 * Starts battles for screen tests with the sounds those screens play copied into the tree and the
 * chords turned into timed pad presses, and counts the sound effects played so far.
 */
#include "tests/battle/battle_screen_fixture.h"

#include <algorithm>

namespace battle_testing {

void BattleScreenTest::StartBattle(const std::vector<std::string>& flow,
                                   const std::vector<Chord>& presses) {
  for (const char* se : {"guardStand", "step", "finish", "Stopping"}) {
    harness.tree().CopyFromData(std::string("trial/sound/se/") + se + ".ogg");
  }
  kit::InputScript input;
  for (size_t i = 0; i < presses.size(); ++i) {
    for (int bit : presses[i]) {
      // Chord i is pressed at frame 2 + 5i, so chord 0 at frame 2 and chord 1 at 7; kNoPress
      // entries add nothing.
      if (bit != kNoPress) settings_testing::PressPad(input, bit, kFirstPress + kPressGap * static_cast<int>(i));
    }
  }
  std::vector<std::string> lines = {"@@CreateGame:sub"};
  lines.insert(lines.end(), flow.begin(), flow.end());
  StartWith(lines, input);
  harness.Step();
}

int BattleScreenTest::Count(const std::string& effect) {
  const std::vector<std::string> played = EffectsPlayed();
  return static_cast<int>(std::count(played.begin(), played.end(), effect));
}

std::vector<std::string> BattleScreenTest::EffectsAfter(size_t skip) {
  std::vector<std::string> played = EffectsPlayed();
  // skip is clamped to the list size, so a skip past the end yields an empty list.
  played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(std::min(skip, played.size())));
  return played;
}

}  // namespace battle_testing
