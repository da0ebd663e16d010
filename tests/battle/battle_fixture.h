// The battle fixtures: a battle started by the story on the headless game.
// BattleTest is the base; the fighters' and the enemy's fixtures add their
// set-up, and the screens' fixture (which needs the settings' pad map) finds
// the battle the same way.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "battle/sub_game.h"
#include "platform/input_script.h"
#include "tests/support/game_harness.h"

namespace battle_testing {

// The battle in play; a test that finds none fails and stops there.
SubGame& RunningBattle(Game& game);

class BattleTest : public ::testing::Test {
 protected:
  // Writes the effect scripts (as trial/fx/<index>.txt, each given its final
  // "@@end" by the caller) and a list naming them in order.
  void WriteEffects(const std::vector<std::vector<std::string>>& scripts);
  // Starts the story with a battle whose flow is these lines and runs one
  // frame: the story runs "@@CreateGame", the battle its line 1.
  void StartBattle(const std::vector<std::string>& flow = {"@@waite:menu"},
                   const kit::InputScript& input = {});
  SubGame& battle() { return RunningBattle(harness.game()); }
  // The battle in play ("GameState" 1).
  void Play() { battle().SetInt("GameState", 1); }

  testing_support::GameHarness harness;
};

// Sets a named value, registering it first when the actor lacks it.
void Put(Actor& actor, std::string_view name, int value);
void Put(Actor& actor, std::string_view name, float value);

// The kinds (script indexes) of the busy battle effects, in slot order.
std::vector<int> BusyEffects(const SubGame& battle);

}  // namespace battle_testing
