// The bundled game played headless from the title, with Enter pressed now
// and then the way a reader moves the story on: the prologue hands over to
// the battle, the first chapter sets up its opponent and the fight starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "battle/sub_game.h"
#include "platform/input_script.h"
#include "tests/support/game_harness.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameHarness;

constexpr int kEnter = 28;

SubGame* RunningBattle(Game& game) {
  for (Actor* actor : game.actors()) {
    if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) return found;
  }
  return nullptr;
}

TEST(BundledGame, TheStoryLeadsFromTheTitleIntoTheFirstFight) {
  GameHarness harness;
  const fs::path source = GAME_SOURCE_DIR;
  const fs::path root = harness.tree().root();
  fs::create_directory_symlink(source / "data/trial", root / "trial");
  fs::create_directories(root / "save");
  // A saved button map, so the title does not ask for the buttons.
  fs::copy_file(source / "tests/golden/CC.txt", root / "save/CC.txt");

  headless::Options options;
  for (int frame = 130; frame < 2000; frame += 100) options.input.HoldKey(kEnter, frame, frame);
  harness.Start(options);

  int frames = 0;
  SubGame* battle = nullptr;
  while (frames < 2400) {
    harness.Step();
    ++frames;
    battle = RunningBattle(harness.game());
    if (battle && battle->GetInt("GameState") == 1) break;
  }
  ASSERT_NE(battle, nullptr) << harness.DebugText();
  EXPECT_EQ(battle->GetInt("GameState"), 1) << harness.DebugText();
  EXPECT_EQ(battle->GetInt("StoryProgress"), 3);
  // Nothing on the way was missing or unknown: no file that failed to load
  // or open, no unknown line, no missing label.
  const std::string debug = harness.DebugText();
  for (const char* complaint : {"ScriptError", "読み込", "開けません", "見つかりません"}) {
    EXPECT_EQ(debug.find(complaint), std::string::npos) << complaint << " in:\n" << debug;
  }
}

}  // namespace
