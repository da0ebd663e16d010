// A battle running on the headless game: the story hands over with
// "@@CreateGame:sub" and the flow lines follow.
#pragma once

#include <string>
#include <vector>

#include "app/game.h"
#include "battle/sub_game.h"
#include "tests/support/game_harness.h"

namespace battle_test {

// The pictures every battle loads (the panel's floor and icons, the mark
// sheets), so that missing-file messages stay out of a test's debug text.
inline void WriteBattlePictures(const testing_support::TempTree& tree) {
  tree.WritePng("trial/img/bg/ground.png", 96, 32);
  for (const char* icon : {"0000", "0001", "0010"}) {
    tree.WritePng(std::string("trial/img/item/") + icon + ".png", 48, 48);
  }
  for (const char* mark : {"attack", "guard", "resist_1", "charge"}) {
    tree.WritePng(std::string("trial/img/effect/") + mark + ".png", 640, 640);
  }
}

class BattleHarness : public testing_support::GameHarness {
 public:
  // After this the battle has run its first flow line.
  void StartBattle(const std::vector<std::string>& flow) {
    std::vector<std::string> lines = {"@@CreateGame:sub"};
    lines.insert(lines.end(), flow.begin(), flow.end());
    WriteScript("trial/script/firstreade.txt", lines);
    WriteBattlePictures(tree());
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
