// A battle in play on the headless game, for the fighters' tests: the
// player's sheets are in the tree, "GameState" is 1 and the story waits, so
// nothing but the fighters' own frames (or direct calls) moves them.
#pragma once

#include <gtest/gtest.h>

#include "app/game.h"
#include "app/globals.h"
#include "battle/sub_game.h"
#include "tests/support/game_harness.h"

namespace fighter_testing {

constexpr float kFrame = 1.0f / 64.0f;  // one headless frame, exactly

class FighterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.WriteScript("trial/script/firstreade.txt",
                        {"@@CreateGame:sub", "@@SetGameState:play", "@@waite:menu"});
    harness.Start(options);
    harness.Step(2);  // the battle is made and in play; the story waits
    for (Actor* actor : harness.game().actors()) {
      if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) battle = found;
    }
    ASSERT_NE(battle, nullptr);
    player = battle->player.get();
    ASSERT_NE(player, nullptr);
    // The enemy's break gauge, not overheated, as its status gives it.
    battle->enemy->AddInt("BGOverHeat", 0);
    player->ResetStatus();  // the frames so far are forgotten
    deltaTime = kFrame;     // what the button rules read between frames
  }

  // Only `button` in `state`; every other button up.
  void Buttons(int button, int state) {
    for (int& b : harness.game().buttons) b = 0;
    harness.game().buttons[button] = state;
  }

  headless::Options options;  // scripted input, set before SetUp runs
  testing_support::GameHarness harness;
  SubGame* battle = nullptr;
  Player* player = nullptr;
};

}  // namespace fighter_testing
