// A battle in play for the fighters' tests: the player's sheets are in the
// tree, "GameState" is 1 and the story waits, so nothing but the fighters'
// own frames (or direct calls) moves them.
#pragma once

#include "app/game.h"
#include "app/globals.h"
#include "battle/player.h"
#include "tests/battle/battle_fixture.h"

namespace battle_testing {

constexpr float kFrame = 1.0f / 64.0f;  // one headless frame, exactly

class FighterTest : public BattleTest {
 protected:
  void SetUp() override {
    StartBattle({"@@SetGameState:play", "@@waite:menu"}, input);
    harness.Step();  // the battle is made and in play; the story waits
    player = battle().player.get();
    ASSERT_NE(player, nullptr);
    // The enemy's break gauge, not overheated, as its status gives it.
    battle().enemy->AddInt("BGOverHeat", 0);
    player->ResetStatus();  // the frames so far are forgotten
    deltaTime = kFrame;     // what the button rules read between frames
  }

  // Only `button` in `state`; every other button up.
  void Buttons(int button, int state) {
    for (int& b : harness.game().buttons) b = 0;
    harness.game().buttons[button] = state;
  }

  kit::InputScript input;  // scripted keys, set before SetUp runs
  Player* player = nullptr;
};

}  // namespace battle_testing
