// Broken and hostile battle flow lines, each run in a battle that keeps
// going for a few hundred frames: nothing crashes or hangs (the sanitizer
// build reports any fault), the game still answers SELECT, and a refused
// line is said to be so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/rematch.h"
#include "battle/sub_game.h"
#include "platform/kit.h"
#include "platform/key_codes.h"
#include "tests/support/game_harness.h"

namespace {

using testing_support::GameHarness;

// A single hostile line placed into an otherwise working battle flow.
struct HostileFlowCase {
  const char* name;
  std::string line;
  const char* message;  // expected among the debug text, "" for none
};

void PrintTo(const HostileFlowCase& c, std::ostream* out) { *out << c.name; }

// No fixture is used; each test builds and starts its own harness.
class HostileFlowTest : public ::testing::TestWithParam<HostileFlowCase> {};

TEST_P(HostileFlowTest, RunsWithoutFaultAndTheGameStillAnswers) {
  const HostileFlowCase& c = GetParam();
  GameHarness harness;
  // The case line is the third script line, matching "ScriptLine 3" in the
  // PlayerHitPointsNotANumber message. The "pose" label prints "paused", and the test expects
  // SELECT to lead there.
  harness.WriteScript("trial/script/firstreade.txt",
                      {"@@CreateGame:sub", "@@SetGameState:play", c.line, "@@waite:menu",
                       "@@label:pose", "@@print:paused", "@@waite:menu"});
  headless::Options options;
  // Q is held from frame 300 to 310, inside the 323 frames stepped in total, so SELECT is pressed
  // after the hostile line has long since run.
  options.input.HoldKey(kKeyQ, 300, 310);
  harness.Start(options);
  harness.game().keyMap[11] = kKeyQ;  // the twelfth entry drives SELECT
  // Three frames are enough for the third line to have run, so its message is read before the long
  // run below.
  harness.Step(3);
  const std::string text = harness.DebugText();
  // Unlike the effects test, an empty message skips the search entirely.
  if (*c.message != '\0') {
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  // All 320 frames must run; a hang or a stop in the game would return fewer.
  EXPECT_EQ(harness.StepWhileRunning(320), 320);
  EXPECT_EQ(harness.game().subGameRunning, 1);
  EXPECT_NE(harness.DebugText().find("paused\n"), std::string::npos) << harness.DebugText();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HostileFlowTest,
    ::testing::Values(
        HostileFlowCase{"SetNumNotANumber", "@@SetNum:float,GameJudgeTim,nan,=", "ScriptError"},
        HostileFlowCase{"SetNumZeroOverZero", "@@SetNum:float,CurtainAlpha,0,/", ""},
        HostileFlowCase{"SetNumHugeInt", "@@SetNum:int,TimHor,1e39,*", ""},
        HostileFlowCase{"SetNumMissingFields", "@@SetNum:int", "ScriptError"},
        HostileFlowCase{"PlayerWithoutHitPoints", "@@PlayerStatus:MaxHP,Set,-1",
                        "player: MaxHP を Set -1 で -1 にはできません、100 のままです\n"},
        HostileFlowCase{"PlayerHitPointsNotANumber", "@@PlayerStatus:NowHP,Set,nan",
                        "ScriptError ScriptLine 3：@@PlayerStatus:NowHP,Set,nan\n"},
        HostileFlowCase{"IfGotoUnclosed", "@@ifGoto:{GameState>0", "ScriptError"},
        HostileFlowCase{"IfGotoCommaBetweenItems", "@@ifGoto:{1<2}[a],[b]", "ScriptError"},
        HostileFlowCase{"IfGotoDivideByZero", "@@ifGoto:{1/0 > GameState}[pose]", ""},
        HostileFlowCase{"CallEffectOutsideTheTable", "@@CallEffect:fx/,9999,10,10", "9999"},
        HostileFlowCase{"EffectRushHugeCount", "@@EffectRush:100000,fx/,0,640,360,50,0,0.01", ""},
        HostileFlowCase{"EffectRushNotANumber", "@@EffectRush:many,fx/,0,640,360,50,0,x", "ScriptError"},
        HostileFlowCase{"EnemySetMissingFiles", "@@EnemySet:nothing,nowhere", "nothing"},
        HostileFlowCase{"EnemySetNoArgument", "@@EnemySet", "move/.txt"},
        HostileFlowCase{"StoryProgressNotANumber", "@@SetStoryProgress:soon", "ScriptError"},
        HostileFlowCase{"EndWithoutScript", "@@end", ""},
        HostileFlowCase{"EndToAMissingScript", "@@end:trial/script/none.txt,x", "none.txt"},
        HostileFlowCase{"LoadGameNotANumber", "@@LoadGame:x", "ScriptError"},
        HostileFlowCase{"LongLine", "@@print:" + std::string(490, 'x'), ""},
        HostileFlowCase{"BinaryBytes", std::string("@@SetNum:\xff\xfe,\x01,3,+", 17), ""}),
    [](const ::testing::TestParamInfo<HostileFlowCase>& info) { return std::string(info.param.name); });

// The live rematch menus among the game's actors.
int OpenRematchMenus(Game& game) {
  // dynamic_cast gives null for actors that are not Rematch, so alive() is called only on menus.
  // Each true adds 1 and each false adds 0.
  int open = 0;
  for (Actor* actor : game.actors()) open += dynamic_cast<Rematch*>(actor) && actor->alive();
  return open;
}

// A script that runs on past "@@Rematch" without waiting: the menu already
// open is kept and the others refused, each said; closed, it may open again.
TEST(HostileFlowRematchTest, ARematchWhileTheMenuIsOpenIsRefused) {
  GameHarness harness;
  harness.WriteScript("trial/script/firstreade.txt",
                      {"@@CreateGame:sub", "@@Rematch", "@@Rematch", "@@Rematch", "@@waite:menu",
                       "@@Rematch", "@@waite:menu"});
  harness.Start();
  harness.Step(6);
  EXPECT_EQ(OpenRematchMenus(harness.game()), 1);
  const std::string text = harness.DebugText();
  EXPECT_NE(text.find("ScriptError ScriptLine 3：@@Rematch（再戦メニューはもう開いています）\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("ScriptError ScriptLine 4：@@Rematch（再戦メニューはもう開いています）\n"),
            std::string::npos) << text;
  // Cleared so the check after the menu closes sees only newer messages.
  ClearDebugText();
  SubGame* battle = harness.game().subGame.get();
  ASSERT_NE(battle, nullptr);
  // Closes the open menu, which lets the flow pass its wait and reach the sixth line.
  battle->rematch->SetState(1);
  harness.Step(3);
  // The sixth @@Rematch opens a menu again without any refusal, since none was open at that point.
  EXPECT_EQ(OpenRematchMenus(harness.game()), 1);
  EXPECT_EQ(harness.DebugText().find("再戦メニューはもう開いています"), std::string::npos);
  EXPECT_EQ(harness.game().running, 1);
}

}  // namespace
