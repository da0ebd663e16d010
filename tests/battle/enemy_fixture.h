// A battle against one enemy: the story creates the battle, "@@EnemySet"
// loads the move script "m" and the status file "s", and the fight is put in
// play. After StartFight the enemy has run no line; every later frame runs
// one line of its script. SELECT in play prints "paused"; the judge's
// outcomes print "won" and "lost".
#pragma once

#include <string>
#include <vector>

#include "battle/enemy.h"
#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/lines.h"

namespace battle_testing {

class EnemyBattleTest : public BattleTest {
 protected:
  // Each line gets its line feed, the file its "@@ReadEnd".
  void WriteMove(const std::vector<std::string>& lines) { Write("move", lines); }
  void WriteStatus(const std::vector<std::string>& lines) { Write("status", lines); }

  // The story runs "@@CreateGame", then the battle runs "@@EnemySet".
  void StartFight(const kit::InputScript& input = {}) {
    StartBattle({"@@EnemySet:m,s", "@@SetGameState:play", "@@waite:menu", "@@label:pose",
                 "@@print:paused", "@@waite:menu", "@@label:win", "@@print:won", "@@waite:menu",
                 "@@label:lose", "@@print:lost", "@@waite:menu"},
                input);
  }

  Enemy& enemy() { return *battle().enemy.get(); }

  // The debug text printed since the previous call.
  std::string TakeDebugText() {
    std::string text = harness.DebugText();
    ClearDebugText();
    return text;
  }

 private:
  void Write(const std::string& folder, const std::vector<std::string>& lines) {
    harness.tree().Write("trial/script/" + folder + "/" + (folder == "move" ? "m" : "s") + ".txt",
                         testing_support::JoinLines(lines) + "@@ReadEnd\n");
  }
};

}  // namespace battle_testing
