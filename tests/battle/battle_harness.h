// A battle running on the headless game: the story hands over with
// "@@CreateGame:sub" and the flow lines follow.
#pragma once

#include <string>
#include <vector>

#include "app/game.h"
#include "battle/sub_game.h"
#include "tests/support/game_harness.h"

namespace battle_test {

class BattleHarness : public testing_support::GameHarness {
 public:
  // After this the battle has run its first flow line.
  void StartBattle(const std::vector<std::string>& flow) {
    std::vector<std::string> lines = {"@@CreateGame:sub"};
    lines.insert(lines.end(), flow.begin(), flow.end());
    WriteScript("trial/script/firstreade.txt", lines);
    Start();
    Step();
  }

  SubGame* battle() {
    for (Actor* actor : game().actors()) {
      if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) return found;
    }
    return nullptr;
  }
};

}  // namespace battle_test
