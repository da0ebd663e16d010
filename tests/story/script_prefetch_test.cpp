// The battle flow lines of a freshly loaded script name the files they will
// read, and the kit reads those ahead: opening one afterwards takes no file
// from the disk. A chapter is known from a "@@SetStoryProgress" above the
// "@@NextStory" or from the battle that runs the script, and "@@SetNum"
// changes it; that battle also has the sheets an enemy's status file names
// decoded ahead, once the file has been read.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "battle/chara_draw.h"
#include "battle/sub_game.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "platform/path_text.h"
#include "story/script_object.h"
#include "tests/support/game_harness.h"

namespace {

constexpr const char* kFirst = "trial/script/firstreade.txt";

// Opens the file; true when the disk was not read for it.
bool OpensFromAhead(const std::string& path) {
  const int opened = kit::State().filesOpened;
  const int file = OpenReadFile(path.c_str(), 0);
  EXPECT_NE(file, 0) << path;
  ReleaseHandle(file);
  return kit::State().filesOpened == opened;
}

struct NamedFiles {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> readAhead;
  std::vector<std::string> notReadAhead;
};

void PrintTo(const NamedFiles& c, std::ostream* out) { *out << c.name; }

const NamedFiles kCases[] = {
    {"BattleBuilt", {"@@CreateGame:sub"}, {"trial/script_list.txt"}, {}},
    {"EnemySet",
     {"@@EnemySet:m_a,s_a"},
     {"trial/script/move/m_a.txt", "trial/script/status/s_a.txt"},
     {}},
    {"NextStoryAfterProgress", {"@@SetStoryProgress:4", "@@NextStory"}, {"trial/script/story_4.txt"}, {}},
    {"NextStoryBeforeProgress", {"@@NextStory", "@@SetStoryProgress:5"}, {}, {"trial/script/story_5.txt"}},
    {"NextStoryAfterProgressChanged",
     {"@@SetStoryProgress:4", "@@SetNum:int,StoryProgress,1,+", "@@NextStory"},
     {"trial/script/story_5.txt"},
     {"trial/script/story_4.txt"}},
    {"NextStoryAfterAnotherValueChanged",
     {"@@SetStoryProgress:4", "@@SetNum:int,RoundCnt,1,+", "@@NextStory"},
     {"trial/script/story_4.txt"},
     {"trial/script/story_5.txt"}},
    {"BattleEnd", {"@@end:trial/script/next.txt,top"}, {"trial/script/next.txt"}, {}},
    {"LoadGame", {"@@LoadGame:0"}, {"trial/script/basecamp.txt"}, {}},
    {"Rematch",
     {"@@Rematch"},
     {"trial/script/rematch.txt", "trial/script/move/m_yuzu.txt", "trial/script/status/s_karina.txt"},
     {}},
};

class ScriptPrefetchTest : public ::testing::TestWithParam<NamedFiles> {
 protected:
  testing_support::GameHarness harness;
};

TEST_P(ScriptPrefetchTest, TheFilesAFlowLineNamesAreReadAheadWhenItsScriptLoads) {
  const NamedFiles& c = GetParam();
  for (const auto& list : {c.readAhead, c.notReadAhead}) {
    for (const std::string& path : list) harness.tree().Write(path, "@@AAAAAA\n");
  }
  // Loading the first script is all that runs: none of its lines do.
  harness.WriteScript(kFirst, c.lines);
  harness.Start();
  for (const std::string& path : c.readAhead) EXPECT_TRUE(OpensFromAhead(path)) << path;
  for (const std::string& path : c.notReadAhead) EXPECT_FALSE(OpensFromAhead(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(FlowLines, ScriptPrefetchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Scripts a running battle changes to.
class BattleScriptPrefetchTest : public ::testing::Test {
 protected:
  // Starts a battle whose flow changes to `script` (`lines`) at once.
  void ChangeInBattle(const std::string& script, const std::vector<std::string>& lines,
                      const std::vector<std::string>& flowBefore = {}) {
    harness.WriteScript(script, lines);
    std::vector<std::string> flow = {"@@CreateGame:sub"};
    flow.insert(flow.end(), flowBefore.begin(), flowBefore.end());
    flow.push_back("@@ChangeScript:" + script);
    harness.WriteScript(kFirst, flow);
    harness.Start();
    // "@@CreateGame", then one flow line a frame up to the change.
    harness.Step(1 + static_cast<int>(flowBefore.size()) + 1);
    ASSERT_EQ(harness.game().story->script().fileName, script);
  }

  static kit::LoadCounts Counts() { return kit::State().loader->counts(); }

  // The loader threads keep their own time: waits until `path` is read, after
  // which the battle finds it in its next frame.
  static void WaitUntilReadAhead(const char* path) {
    char text[64];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (PeekReadAheadFile(path, text, sizeof text) < 0 &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
    }
  }

  testing_support::GameHarness harness;
};

TEST_F(BattleScriptPrefetchTest, TheNextChapterIsReadAheadFromTheBattlesProgressAndTheSetNumAbove) {
  harness.tree().Write("trial/script/story_4.txt", "@@AAAAAA\n");
  // A camp that moves on to the chapter after the one the battle holds.
  ChangeInBattle("trial/script/camp.txt",
                 {"@@AAAAAA", "@@waite:menu", "@@SetNum:int,StoryProgress,1,+", "@@NextStory"},
                 {"@@SetStoryProgress:3"});
  EXPECT_TRUE(OpensFromAhead("trial/script/story_4.txt"));
}

TEST_F(BattleScriptPrefetchTest, TheSheetsAnEnemysStatusFileNamesAreDecodedBeforeTheFightIsSet) {
  harness.tree().WritePng("trial/img/chara/b0030.png", 256, 320);
  harness.tree().WritePng("trial/img/chara/b0031.png", 256, 320);
  harness.tree().Write("trial/script/move/m_a.txt", "@@ReadEnd\n");
  const char* status = "trial/script/status/s_a.txt";
  harness.tree().Write(status, "HaveEXP,3\n  img,natsume\r\n@@ReadEnd\n");
  ChangeInBattle("trial/script/chapter.txt", {"@@AAAAAA", "@@waite:time,0.5",
                                              "@@EnemySet:m_a,s_a", "@@print:set", "@@waite:menu"});
  WaitUntilReadAhead(status);
  const int decodedHere = Counts().onCaller;
  harness.Step();
  for (int frame = 0; frame < 100 && harness.DebugText().empty(); ++frame) harness.Step();
  ASSERT_EQ(harness.DebugText(), "set\n");
  EXPECT_EQ(Counts().onCaller, decodedHere);
  // The enemy wears them.
  const SubGame* battle = harness.game().subGame.get();
  ASSERT_TRUE(battle && battle->enemy);
  int width = 0;
  int height = 0;
  EXPECT_EQ(GetImageSize(battle->enemy->charaDraw->bodyFrames[0], &width, &height), 0);
  EXPECT_EQ(width, 64);
}

// Any row of the rematch menu may be chosen: the sheets each row's status
// file names are decoded ahead with the menu's other files.
TEST_F(BattleScriptPrefetchTest, TheSheetsEveryRematchRowNamesAreDecodedAheadOfTheMenu) {
  const char* sheets[] = {"trial/img/chara/b0040.png", "trial/img/chara/b0041.png"};
  for (const char* sheet : sheets) harness.tree().WritePng(sheet, 256, 320);
  const char* status = "trial/script/status/s_shiho.txt";
  harness.tree().Write(status, "img,shiho\n@@ReadEnd\n");
  ChangeInBattle("trial/script/camp.txt", {"@@AAAAAA", "@@waite:menu", "@@Rematch"});
  WaitUntilReadAhead(status);
  harness.Step();
  for (const char* sheet : sheets) {
    EXPECT_TRUE(kit::State().loader->TakeAsked(kit::LoadKind::Picture, kit::LoadKey(sheet)))
        << sheet;
  }
}

}  // namespace
