// The bundled game played headless from the title, with Enter pressed now
// and then the way a reader moves the story on: the prologue hands over to
// the battle, the first chapter sets up its opponent and the fight starts; a
// lost fight offers another try.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game.h"
#include "battle/sub_game.h"
#include "platform/input_script.h"
#include "tests/support/game_harness.h"

namespace {


using testing_support::GameHarness;

constexpr int kEnter = 28;

class BundledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.UseBundledData();
    headless::Options options;
    for (int frame = 130; frame < 6000; frame += 100) options.input.HoldKey(kEnter, frame, frame);
    harness.Start(options);
  }

  SubGame* battle() { return harness.game().subGame.get(); }

  int gameState() {
    SubGame* b = battle();
    return b ? b->GetInt("GameState") : -1;
  }

  // Steps until the condition holds; false when `limit` frames pass first.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      harness.Step();
      if (done()) return true;
    }
    return false;
  }

  // Nothing on the way was missing or unknown: no file that failed to load
  // or open, no unknown line, no missing label.
  void ExpectNoComplaints() {
    const std::string debug = harness.DebugText();
    for (const char* complaint : {"ScriptError", "読み込", "開けません", "見つかりません"}) {
      EXPECT_EQ(debug.find(complaint), std::string::npos) << complaint << " in:\n" << debug;
    }
  }

  GameHarness harness;
};

TEST_F(BundledGame, TheStoryLeadsFromTheTitleIntoTheFirstFight) {
  ASSERT_TRUE(StepUntil([&] { return gameState() == 1; }, 2400)) << harness.DebugText();
  EXPECT_EQ(battle()->GetInt("StoryProgress"), 3);
  ExpectNoComplaints();
}

TEST_F(BundledGame, ALostFightIsJudgedAndOffersAnotherTry) {
  ASSERT_TRUE(StepUntil([&] { return gameState() == 1; }, 2400)) << harness.DebugText();
  battle()->player->SetInt("Dead", 1);
  // The judge sends the story to "lose", which stops the fight...
  ASSERT_TRUE(StepUntil([&] { return gameState() == 3; }, 200)) << harness.DebugText();
  // ...and the first choice there, taken by the next Enter, fights again.
  ASSERT_TRUE(StepUntil([&] { return gameState() == 1; }, 800)) << harness.DebugText();
  EXPECT_EQ(battle()->player->GetInt("Dead"), 0);
  ExpectNoComplaints();
}

}  // namespace
