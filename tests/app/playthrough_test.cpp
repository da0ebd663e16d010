// The whole bundled game played headless by a scripted player: from the
// title through the prologue, a lost fight fought again and won, the base
// camp's save, shop, rematch and load, the two later chapters and the ending,
// back to the title, with nothing decoded or opened on the game thread after
// the preload; then the title's continue and the round after the ending;
// and a chapter's lead-in played again after a retreat to the camp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sub_game.h"
#include "platform/kit_state.h"
#include "story/img_object.h"
#include "story/script_object.h"
#include "tests/support/game_harness.h"
#include "tests/support/lines.h"
#include "tests/support/playthrough.h"

namespace {

using testing_support::GameHarness;
using testing_support::JoinLines;
using testing_support::Playthrough;
using testing_support::ProgressValues;

// Far more frames than a route takes (the whole game about 4,800 frames,
// 75 seconds of play).
constexpr int kFrameLimit = 30000;

// One play-through, shared by the tests that look at it.
class PlaythroughTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    harness = new GameHarness;
    player = new Playthrough(*harness, false);
    // The slots the game holds in memory are spoiled before the load screen
    // opens: what it loads must come from "save/a".
    player->beforeLoad = [](SubGame& battle) {
      for (const char* name : {"0_gem", "0_storyProgress", "0_hp", "0_min"}) {
        battle.SetInt(name, 77);
      }
      battle.SetString("0_YearMonthDateTime", "spoiled");
    };
    const kit::LoadCounts afterPreload = kit::State().loader->counts();
    const int openedAfterPreload = kit::State().filesOpened;
    finished = player->PlayOnce(kFrameLimit);
    decodedOnGameThread = kit::State().loader->counts().onCaller - afterPreload.onCaller;
    openedOnGameThread = kit::State().filesOpened - openedAfterPreload;
  }
  static void TearDownTestSuite() {
    delete player;
    delete harness;
  }

  static GameHarness* harness;
  static Playthrough* player;
  static bool finished;
  // Decodes and file opens of the game thread itself over the route.
  static int decodedOnGameThread;
  static int openedOnGameThread;
};

GameHarness* PlaythroughTest::harness = nullptr;
Playthrough* PlaythroughTest::player = nullptr;
bool PlaythroughTest::finished = false;
int PlaythroughTest::decodedOnGameThread = 0;
int PlaythroughTest::openedOnGameThread = 0;

TEST_F(PlaythroughTest, TheStoryGoesFromTheTitleThroughEveryScreenToTheEndingAndBack) {
  ASSERT_TRUE(finished) << "stuck after:\n" << JoinLines(player->trace) << Playthrough::DebugText();
  // "at:" is the line the runner stands on one frame after a screen closed:
  // the line after "@@Result"; after a save, the menu the line after its
  // skipped one jumps to; after the shop, the second line after its wait;
  // after the rematch choice, the third line of the rematch script (its
  // second ran in the closing frame); after a load, the second line after
  // the label "fromLoadGame".
  const std::vector<std::string> route = {
      "file:firstreade.txt", "choose:start", "file:story_1.txt", "choose:lantern",
      "file:story_3.txt", "fight:lost", "choose:retry", "fight:won",
      "result:closed", "at:@@CurtainClause", "file:basecamp.txt",
      "choose:save", "saved", "saveLoad:closed", "at:@@label:menu",
      "choose:shop", "shop:bought", "at:@@img:change>nat,0,0,trial/img/chara/0040.png",
      "choose:rematch", "rematch:closed", "file:rematch.txt", "at:@@msgoff",
      "fight:won", "result:closed", "at:@@CurtainClause", "file:basecamp.txt",
      "choose:load", "loaded", "saveLoad:closed", "at:@@SetGameState:none",
      "choose:next", "file:story_4.txt", "fight:won", "result:closed", "at:@@CurtainClause",
      "file:basecamp.txt",
      "choose:next", "file:story_5.txt", "fight:won", "result:closed", "at:@@CurtainClause",
      "file:basecamp.txt",
      "choose:next", "file:story_6.txt", "choose:toTitle", "file:firstreade.txt",
      "title"};
  EXPECT_EQ(JoinLines(player->trace), JoinLines(route));
  EXPECT_EQ(harness->game().subGameRunning, 0);
  for (const char* complaint : {"ScriptError", "読み込", "開けません", "見つかりません", "存在しません"}) {
    EXPECT_EQ(Playthrough::DebugText().find(complaint), std::string::npos)
        << complaint << " in:\n" << Playthrough::DebugText();
  }
}

// Every picture, sound and file the route loads was named ahead (by the
// scripts, the battle, the files the battle reads) and came from the loader
// threads: the game thread never waits on the disk or a decoder.
TEST_F(PlaythroughTest, NothingIsDecodedOrOpenedOnTheGameThreadAfterThePreload) {
  ASSERT_TRUE(finished) << "stuck after:\n" << JoinLines(player->trace);
  EXPECT_EQ(decodedOnGameThread, 0);
  EXPECT_EQ(openedOnGameThread, 0);
}

TEST_F(PlaythroughTest, TheSaveFileGivesBackWhatWasSaved) {
  ASSERT_TRUE(finished) << "stuck after:\n" << JoinLines(player->trace);
  const ProgressValues& saved = player->savedSlot;
  // The save took the running values: chapter 3 won, the first win's gems.
  EXPECT_TRUE(saved.SameNumbers(player->savedRunning))
      << saved.Describe() << "\n" << player->savedRunning.Describe();
  EXPECT_EQ(saved.storyProgress, 3);
  EXPECT_GT(saved.gems, 0);
  EXPECT_NE(saved.date, "0000/00/00/00:00:00");
  // The shop and the rematch changed them before the load...
  EXPECT_FALSE(player->beforeLoading.SameNumbers(saved)) << player->beforeLoading.Describe();
  // ...which brought back the saved ones, the date included, from the file.
  EXPECT_EQ(player->loaded, saved);
}

TEST_F(PlaythroughTest, TheTitlesContinueAndTheEndingsSaveLeadIntoASecondRound) {
  ASSERT_TRUE(finished) << "stuck after:\n" << JoinLines(player->trace);
  using testing_support::FightOutcome;
  using testing_support::Route;
  // From the title's continue, the save of the first chapter leads through
  // the two later chapters to the ending, which saves the next round...
  const Route toTheEnding = {
      {{1, "continue"}, {0, "next"}, {0, "next"}, {0, "next"}, {0, "clearSave"}},
      {FightOutcome::kWin, FightOutcome::kWin}};
  const ProgressValues chapterThree = player->savedSlot;
  player->Follow(toTheEnding);
  ASSERT_TRUE(player->PlayOnce(kFrameLimit)) << "stuck after:\n" << JoinLines(player->trace);
  EXPECT_EQ(player->loaded, chapterThree);
  EXPECT_EQ(player->savedSlot.storyProgress, 2);
  EXPECT_EQ(player->savedSlot.roundCount, 1);
  EXPECT_NE(JoinLines(player->trace).find("file:story_6.txt\nchoose:clearSave\nsaved\n"),
            std::string::npos)
      << JoinLines(player->trace);
  // ...which continues into the base camp, where the rematch refuses the
  // round's own difficulty for an opponent not beaten in it and takes the
  // one below.
  const Route secondRound = {{{1, "continue"}, {2, "rematch"}, {5, "title"}}, {FightOutcome::kWin}};
  player->Follow(secondRound);
  ASSERT_TRUE(player->PlayOnce(kFrameLimit)) << "stuck after:\n" << JoinLines(player->trace);
  EXPECT_EQ(player->loaded.roundCount, 1);
  EXPECT_EQ(JoinLines(player->trace),
            JoinLines({"choose:continue", "loaded", "saveLoad:closed", "file:basecamp.txt",
                        "at:@@SetGameState:none", "choose:rematch", "rematch:closed",
                        "file:rematch.txt", "at:@@msgoff", "fight:won", "result:closed",
                        "at:@@CurtainClause", "file:basecamp.txt", "choose:title",
                        "file:firstreade.txt", "title"}));
  EXPECT_EQ(Playthrough::DebugText().find("ScriptError"), std::string::npos)
      << Playthrough::DebugText();
}

// The first chapter's lead-in is played twice when its fight is lost and the
// player goes back to the camp and on again; the camp clears the story's
// pictures, so the lead-in must bring back those it speaks with.
TEST(PlaythroughLeadIn, AChaptersLeadInPlayedAgainAfterARetreatShowsItsSpeaker) {
  using testing_support::FightOutcome;
  using testing_support::Route;
  GameHarness harness;
  Playthrough player(harness, false);
  const Route retreatAndGoOn = {
      {{0, "start"}, {0, "lantern"}, {1, "retreat"}, {0, "next"}},
      {FightOutcome::kLose}};
  player.Follow(retreatAndGoOn);
  // The runner stands on `text` in the first chapter's script.
  auto chapterLineIs = [&harness](const char* text) {
    const ScriptBuffer& script = harness.game().story->script();
    return script.fileName == "trial/script/story_3.txt" && script.line >= 0 &&
           script.line < kScriptLines && std::string(script.lines[script.line]) == text;
  };
  int frames = 0;
  bool wentOn = false;
  for (; frames < kFrameLimit; ++frames) {
    player.PlayFrame();
    wentOn = wentOn || JoinLines(player.trace).find("choose:next") != std::string::npos;
    if (wentOn && chapterLineIs("@@name:アカリ")) break;
  }
  ASSERT_LT(frames, kFrameLimit) << "stuck after:\n" << JoinLines(player.trace);
  EXPECT_NE(JoinLines(player.trace).find("fight:lost\nchoose:retreat\nfile:basecamp.txt\n"),
            std::string::npos)
      << JoinLines(player.trace);
  EXPECT_NE(FindStoryImage(harness.game(), "akari"), nullptr);
}

}  // namespace
