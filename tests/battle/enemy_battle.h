// A battle against one enemy on the real game, headless: the story creates
// the battle, "@@EnemySet" loads the move script "m" and the status file "s",
// and the fight is put in play. After StartFight the enemy has run no line;
// every later frame runs one line of its script. SELECT in play prints
// "paused"; the judge's outcomes print "won" and "lost".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/sub_game.h"
#include "platform/kit.h"
#include "tests/support/game_harness.h"

namespace testing_support {

class EnemyBattleTest : public ::testing::Test {
 protected:
  // Each line gets its line feed, the file its "@@ReadEnd".
  void WriteMove(const std::vector<std::string>& lines) { Write("move", lines); }
  void WriteStatus(const std::vector<std::string>& lines) { Write("status", lines); }

  void StartFight(const kit::InputScript& input = {}) {
    harness.WriteScript(
        "trial/script/firstreade.txt",
        {"@@CreateGame:sub", "@@EnemySet:m,s", "@@SetGameState:play", "@@waite:menu",
         "@@label:pose", "@@print:paused", "@@waite:menu", "@@label:win", "@@print:won",
         "@@waite:menu", "@@label:lose", "@@print:lost", "@@waite:menu"});
    headless::Options options;
    options.input = input;
    harness.Start(options);
    harness.Step();  // "@@CreateGame", then the battle runs "@@EnemySet"
  }

  SubGame& battle() {
    for (Actor* actor : harness.game().actors()) {
      if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) return *found;
    }
    ADD_FAILURE() << "no battle";
    std::abort();
  }
  Enemy& enemy() { return *battle().enemy.get(); }

  // The debug text printed since the previous call.
  std::string TakeDebugText() {
    std::string text = harness.DebugText();
    ClearDebugText();
    return text;
  }

  GameHarness harness;

 private:
  void Write(const std::string& folder, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    harness.tree().Write("trial/script/" + folder + "/" + (folder == "move" ? "m" : "s") + ".txt",
                         text + "@@ReadEnd\n");
  }
};

}  // namespace testing_support
