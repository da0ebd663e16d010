// The battle object on the real game stepped headless: hand-over from the
// story, the judge, the clocks, the flow commands and the way back.
#include "battle/sub_game.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/cockpit.h"
#include "battle/enemy.h"
#include "battle/player.h"
#include "framework/actor_link.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "story/script_object.h"
#include "tests/battle/battle_fixture.h"

namespace {

// Frames of 15,625 us: 64 make exactly one second, so a count that must pass
// a whole second strictly takes 65.
constexpr int kFramesPastOneSecond = 65;

// The battle fixture reused unchanged under this suite's name.
class SubGameTest : public battle_testing::BattleTest {};

// The flow of a fight that waits for the judge, with both outcomes.
const std::vector<std::string> kJudgedFight = {
    "@@SetGameState:play", "@@waite:menu", "@@label:win", "@@print:win",
    "@@waite:menu",        "@@label:lose", "@@print:lose", "@@waite:menu"};

// After StartBattle the game holds one battle, marks it running, and the battle has already run
// its first flow line.
TEST_F(SubGameTest, CreateGameHandsTheStoryToTheBattle) {
  StartBattle({"@@print:in battle", "@@waite:menu"});
  ASSERT_TRUE(harness.game().subGame);
  EXPECT_EQ(harness.game().subGameRunning, 1);
  EXPECT_EQ(harness.DebugText(), "in battle\n");  // the runner moved on, the battle ran line 1
  EXPECT_FLOAT_EQ(battle().GetFloat("GameJudgeTim"), 1.0f);  // reset after registering 3.0
  // Both fighters exist from the start, and the player's tag names it.
  ASSERT_TRUE(battle().player && battle().enemy);
  EXPECT_EQ(battle().player->GetString("tag"), "player");
  // One "GameState" cell for the battle and both fighters.
  battle().SetInt("GameState", 4);
  EXPECT_EQ(battle().enemy->GetInt("GameState"), 4);
  EXPECT_EQ(battle().player->GetInt("GameState"), 4);
}

TEST_F(SubGameTest, CreateGameInBattleDoesNothing) {
  // A @@CreateGame inside a battle must not create a second battle.
  StartBattle({"@@CreateGame:sub", "@@waite:menu"});
  harness.Step();
  int battles = 0;
  // Counts every actor that is a SubGame.
  for (Actor* actor : harness.game().actors()) battles += dynamic_cast<SubGame*>(actor) != nullptr;
  EXPECT_EQ(battles, 1);
}

// Which fighters are dead when the judge looks, the SetGotoLabel value, and the word the jumped-to
// line prints.
struct JudgeCase {
  const char* name;
  bool playerDead;
  bool enemyDead;
  const char* gotoLabel;  // "none" or a label for both outcomes
  const char* printed;
};

void PrintTo(const JudgeCase& c, std::ostream* out) { *out << c.name; }

class JudgeTest : public SubGameTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, JumpsOneFrameAfterTheDelayIsExceeded) {
  const JudgeCase& c = GetParam();
  // The shared flow plus a "both" label for the cases that name one label for either outcome.
  std::vector<std::string> flow = kJudgedFight;
  flow.insert(flow.end(), {"@@label:both", "@@print:both", "@@waite:menu"});
  StartBattle(flow);
  harness.Step(2);  // "@@SetGameState:play", then the wait
  // "none" lets the judge pick between the win and lose labels; any other value is the label
  // jumped to for both outcomes.
  battle().SetString("SetGotoLabel", c.gotoLabel);
  battle().player->SetInt("Dead", c.playerDead);
  battle().enemy->SetInt("Dead", c.enemyDead);

  // 64 frames make exactly the 1 s delay, which is not yet past: no jump, and the story still
  // waits in its menu state.
  harness.Step(kFramesPastOneSecond - 1);
  EXPECT_EQ(harness.DebugText(), "");
  EXPECT_EQ(harness.state(), kStoryMenu);
  harness.Step();  // the count passes 1 s: the jump
  EXPECT_EQ(harness.state(), kStoryRun);
  EXPECT_EQ(harness.DebugText(), "");
  harness.Step();  // the line after the label runs
  EXPECT_EQ(harness.DebugText(), std::string(c.printed) + "\n");
  // The count was reset at the jump, so one frame later it holds a single 1/64 s.
  EXPECT_FLOAT_EQ(battle().GetFloat("GameJudgeCnt"), 1.0f / 64.0f);  // counting again
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, JudgeTest,
    ::testing::Values(JudgeCase{"EnemyDeadWins", false, true, "none", "win"},
                      JudgeCase{"PlayerDeadLoses", true, false, "none", "lose"},
                      JudgeCase{"BothDeadLose", true, true, "none", "lose"},
                      JudgeCase{"GotoLabelServesAWin", false, true, "both", "both"},
                      JudgeCase{"GotoLabelServesALoss", true, false, "both", "both"}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

TEST_F(SubGameTest, JudgeWaitsWhileTheFightIsNotInPlay) {
  std::vector<std::string> flow = kJudgedFight;
  // The flow sets a state other than play, so the judge must not count at all.
  flow[0] = "@@SetGameState:judge";
  StartBattle(flow);
  harness.Step(2);
  battle().enemy->SetInt("Dead", 1);
  // Three seconds with the enemy dead: still no jump and a count of zero.
  harness.Step(3 * kFramesPastOneSecond);
  EXPECT_EQ(harness.state(), kStoryMenu);
  EXPECT_FLOAT_EQ(battle().GetFloat("GameJudgeCnt"), 0.0f);
}

TEST_F(SubGameTest, AFighterWithoutMaximumHpStillDies) {
  StartBattle({"@@waite:menu"});
  UnitChara& enemy = *battle().enemy.get();
  // MaxHP 0 on a fighter with HP; the ratio must come back 0.
  enemy.SetFloat("MaxHP", 0.0f);
  EXPECT_EQ(FillRatio(enemy.GetFloat("NowHP"), enemy.GetFloat("MaxHP")), 0.0f);
  // A negative maximum also gives 0; 5 of 10 gives 0.5.
  EXPECT_EQ(FillRatio(5.0f, -1.0f), 0.0f);
  EXPECT_EQ(FillRatio(5.0f, 10.0f), 0.5f);
}

TEST_F(SubGameTest, PlayClockCarriesSecondsIntoMinutesIntoHours) {
  StartBattle({"@@waite:menu"});
  SubGame& b = battle();
  // TimCnt is cleared so the 65-frame count starts from zero.
  b.SetFloat("TimCnt", 0.0f);
  // Seconds and minutes start at 60, one past their last value.
  b.SetInt("TimSec", 60);
  b.SetInt("TimMin", 60);
  harness.Step(kFramesPastOneSecond - 1);
  // At exactly one second nothing has carried yet.
  EXPECT_EQ(b.GetInt("TimSec"), 60);
  harness.Step();
  // One tick rolls seconds and minutes both back to 0 and adds an hour.
  EXPECT_EQ(b.GetInt("TimSec"), 0);
  EXPECT_EQ(b.GetInt("TimMin"), 0);
  EXPECT_EQ(b.GetInt("TimHor"), 1);
  EXPECT_FLOAT_EQ(b.GetFloat("TimCnt"), 0.0f);  // the excess is dropped
}

TEST_F(SubGameTest, PlayClockSaturatesInsteadOfOverflowing) {
  StartBattle({"@@waite:menu"});
  SubGame& b = battle();
  b.SetFloat("TimCnt", 0.0f);
  // 61 minutes must carry an hour into a TimHor already at INT_MAX.
  b.SetInt("TimMin", 61);
  b.SetInt("TimHor", 2147483647);
  harness.Step(kFramesPastOneSecond);
  // Hours stay at INT_MAX while minutes still roll to 0.
  EXPECT_EQ(b.GetInt("TimHor"), 2147483647);
  EXPECT_EQ(b.GetInt("TimMin"), 0);
}

TEST_F(SubGameTest, BattleClockCountsOnlyInPlayAndHasNoHours) {
  StartBattle({"@@waite:menu"});
  SubGame& b = battle();
  // Two seconds pass outside play: the battle clock stands still.
  harness.Step(2 * kFramesPastOneSecond);
  EXPECT_EQ(b.GetInt("GameTimSec"), 0);  // not in play
  // State 1 is play; from here the battle clock counts.
  b.SetInt("GameState", 1);
  b.SetFloat("GameTimCnt", 0.0f);
  b.SetInt("GameTimSec", 60);
  b.SetInt("GameTimMin", 75);
  harness.Step(kFramesPastOneSecond);
  EXPECT_EQ(b.GetInt("GameTimSec"), 0);
  // Seconds roll into minutes, and minutes pass 60 with no hour field to carry into.
  EXPECT_EQ(b.GetInt("GameTimMin"), 76);
}

TEST_F(SubGameTest, NextStoryStartsTheChapterAtItsSecondLine) {
  // The chapter file for story progress 3.
  harness.WriteScript("trial/script/story_3.txt", {"@@print:first", "@@print:second", "@@waite:menu"});
  StartBattle({"@@SetStoryProgress:3", "@@NextStory", "@@waite:menu"});
  // Three frames: set the progress, go to chapter 3, then run its second line.
  harness.Step(3);
  EXPECT_EQ(harness.DebugText(), "second\n");
}

TEST_F(SubGameTest, AnEnemySetReadsItsFilesAheadAgainForTheNextAttempt) {
  const std::vector<std::string> enemyFiles = {"trial/script/move/m_a.txt",
                                               "trial/script/status/s_a.txt"};
  // Both files hold only the end marker.
  for (const std::string& path : enemyFiles) harness.tree().Write(path, "@@ReadEnd\n");
  StartBattle({"@@EnemySet:m_a,s_a", "@@waite:menu"});
  for (const std::string& path : enemyFiles) {
    // Each file is opened again after the battle started; a handle comes back while kit's count of
    // opened files does not move, so the file was prepared ahead.
    const int opened = kit::State().filesOpened;
    const int file = OpenReadFile(path.c_str(), 0);
    EXPECT_NE(file, 0) << path;
    ReleaseHandle(file);
    EXPECT_EQ(kit::State().filesOpened, opened) << path;
  }
}

TEST_F(SubGameTest, EndRetiresTheChildrenAndReturnsToTheStory) {
  harness.WriteScript("trial/script/next.txt",
                      {"@@print:zero", "@@label:back", "@@print:story again", "@@waite:menu"});
  // The @@end line names the file and label to return to; the line after it must never run.
  StartBattle({"@@end:trial/script/next.txt,back", "@@print:never"});
  // The battle ended in the frame that ran "@@end" and is gone at its end.
  EXPECT_FALSE(harness.game().subGame);
  EXPECT_EQ(harness.game().subGameRunning, 0);
  // No fighter is left alive once the battle has ended.
  for (Actor* actor : harness.game().actors()) {
    EXPECT_EQ(dynamic_cast<UnitChara*>(actor) && actor->alive(), false);
  }
  harness.Step();  // the story runs the label line itself
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "story again\n");
  // One more frame and the retired fighters are no longer in the actor list at all.
  harness.Step();
  for (Actor* actor : harness.game().actors()) EXPECT_EQ(dynamic_cast<UnitChara*>(actor), nullptr);
}

TEST_F(SubGameTest, EndThatCannotLoadKeepsTheGameAndTheBattleGoing) {
  // An @@end whose file is missing and a bare @@end both leave the battle running, and the print
  // after each still runs.
  StartBattle({"@@end:trial/script/missing.txt", "@@print:still here", "@@end", "@@print:and here",
               "@@waite:menu"});
  // The game keeps running through all four frames requested.
  EXPECT_EQ(harness.StepWhileRunning(4), 4);
  ASSERT_TRUE(harness.game().subGame);
  EXPECT_NE(harness.DebugText().find("still here\n"), std::string::npos);
  EXPECT_NE(harness.DebugText().find("and here\n"), std::string::npos);
  // The game itself has not been told to stop.
  EXPECT_EQ(harness.game().running, 1);
}

TEST_F(SubGameTest, SelectJumpsToThePoseLabelOnlyInPlay) {
  kit::InputScript input;
  input.HoldKey(kKeyQ, 2, 10);   // SELECT down from the 5th poll (frames 5..)
  input.HoldKey(kKeyQ, 20, 30);  // and again once the fight is in play
  // The fight starts outside play, so the first SELECT hold must be ignored.
  StartBattle({"@@SetGameState:pose", "@@waite:menu", "@@label:pose", "@@print:paused",
               "@@waite:menu"},
              input);
  harness.game().keyMap[11] = kKeyQ;  // the twelfth entry drives SELECT
  harness.Step(15);
  // Fifteen frames with SELECT held outside play: no jump.
  EXPECT_EQ(harness.DebugText(), "");
  battle().SetInt("GameState", 1);
  // With state 1 the second hold jumps to the pose label.
  harness.Step(15);
  EXPECT_EQ(harness.DebugText(), "paused\n");
}

// A SetNum argument and the value read back after it.
struct SetNumCase {
  const char* name;
  const char* argument;
  const char* value;  // the value read back, as text
};

// Prints the argument, which already tells the cases apart.
void PrintTo(const SetNumCase& c, std::ostream* out) { *out << c.argument; }

class SetNumTest : public SubGameTest, public ::testing::WithParamInterface<SetNumCase> {};

TEST_P(SetNumTest, ChangesTheNamedValue) {
  StartBattle({"@@waite:menu"});
  SubGame& b = battle();
  // Known starting values: HaveEXP 5, RoundCnt 2^24 + 1 (which a float cannot hold), GameJudgeTim
  // 1.5.
  b.SetInt("HaveEXP", 5);
  b.SetInt("RoundCnt", 16777217);
  b.SetFloat("GameJudgeTim", 1.5f);
  b.SetNum(GetParam().argument);
  const std::string argument = GetParam().argument;
  // The value name sits between the first and second comma: "int,HaveEXP,10,+" gives HaveEXP.
  const std::string name = argument.substr(argument.find(',') + 1,
                                           argument.find(',', argument.find(',') + 1) - argument.find(',') - 1);
  std::string got;
  // The type prefix picks the getter; floats read back through std::to_string with six decimals.
  if (argument.rfind("int", 0) == 0) got = std::to_string(b.GetInt(name));
  if (argument.rfind("float", 0) == 0) got = std::to_string(b.GetFloat(name));
  if (argument.rfind("string", 0) == 0) got = b.GetString(name);
  EXPECT_EQ(got, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SetNumTest,
    ::testing::Values(SetNumCase{"AddsGems", "int,HaveEXP,10,+", "15"},
                      SetNumCase{"SetTruncatesUp", "int,HaveEXP,2.9,=", "2"},
                      SetNumCase{"SetTruncatesDown", "int,HaveEXP,-2.9,=", "-2"},
                      SetNumCase{"Subtracts", "int,HaveEXP,7,-", "-2"},
                      SetNumCase{"Multiplies", "int,HaveEXP,3,*", "15"},
                      SetNumCase{"Divides", "int,HaveEXP,2,/", "2"},
                      SetNumCase{"UnknownOpLeavesTheValue", "int,HaveEXP,3,%", "5"},
                      SetNumCase{"IntsPassThroughAFloat", "int,RoundCnt,0,+", "16777216"},
                      SetNumCase{"FloatDelay", "float,GameJudgeTim,5,=", "5.000000"},
                      SetNumCase{"ZeroOverZeroLeavesTheValue", "float,GameJudgeCnt,0,/", "0.000000"},
                      SetNumCase{"BeyondIntSaturates", "int,HaveEXP,1e30,=", "2147483647"},
                      SetNumCase{"BelowIntSaturates", "int,HaveEXP,-1e30,=", "-2147483648"},
                      SetNumCase{"TextWithoutOp", "string,SetGotoLabel,boss", "boss"}),
    [](const ::testing::TestParamInfo<SetNumCase>& info) { return std::string(info.param.name); });

TEST_F(SubGameTest, FlowCommandsSetLabelsStateAndProgress) {
  // "Play" with a capital letter does not match the state word.
  StartBattle({"@@SetGameState:Play", "@@SetPoseLabel:rest", "@@SetGotoLabel:after",
               "@@SetStoryProgress:4", "@@waite:menu"});
  // Four frames run the four setting lines.
  harness.Step(4);
  SubGame& b = battle();
  EXPECT_EQ(b.GetInt("GameState"), 0);  // words are compared exactly
  EXPECT_EQ(b.GetString("SetPoseLabel"), "rest");
  EXPECT_EQ(b.GetString("SetGotoLabel"), "after");
  EXPECT_EQ(b.GetInt("StoryProgress"), 4);
}

TEST_F(SubGameTest, ANumberThatDoesNotReadSkipsTheLineWithAMessage) {
  // Three lines with words where numbers belong.
  StartBattle({"@@SetStoryProgress:soon", "@@SetNum:int,HaveEXP,lots,=", "@@PlayerStatus:NowHP,Set,x",
               "@@waite:menu"});
  harness.Step(3);
  // Each bad line is reported with its script line and skipped rather than run with some other
  // value.
  EXPECT_EQ(harness.DebugText(),
            "ScriptError ScriptLine 2：@@SetStoryProgress:soon\n"
            "ScriptError ScriptLine 3：@@SetNum:int,HaveEXP,lots,=\n"
            "ScriptError ScriptLine 4：@@PlayerStatus:NowHP,Set,x\n");
  // Nothing was changed: progress and gems stay 0 and the player's HP stays 100.
  EXPECT_EQ(battle().GetInt("StoryProgress"), 0);
  EXPECT_EQ(battle().GetInt("HaveEXP"), 0);
  EXPECT_FLOAT_EQ(battle().player->GetFloat("NowHP"), 100.0f);
}

TEST_F(SubGameTest, NewGameResetsProgressAndUpgradesButKeepsSlotsAndPoseLabel) {
  StartBattle({"@@waite:menu"});
  SubGame& b = battle();
  b.SetInt("HaveEXP", 40);
  b.SetInt("StoryProgress", 3);
  b.SetString("SetPoseLabel", "rest");
  b.SetInt("1_gem", 9);
  b.player->SetInt("Add_ATK", 2);
  b.player->SetInt("Add_HP", 1);
  // NewGame clears progress, gems and the player's upgrades and restores a judge delay of 3.0,
  // while gem slots such as 1_gem and the pose label survive.
  b.NewGame();
  EXPECT_EQ(b.GetInt("HaveEXP"), 0);
  EXPECT_EQ(b.GetInt("StoryProgress"), 0);
  EXPECT_FLOAT_EQ(b.GetFloat("GameJudgeTim"), 3.0f);
  EXPECT_EQ(b.GetString("SetPoseLabel"), "rest");
  EXPECT_EQ(b.GetInt("1_gem"), 9);
  EXPECT_EQ(b.player->GetInt("Add_ATK"), 0);
  EXPECT_EQ(b.player->GetInt("Add_HP"), 0);
}

TEST_F(SubGameTest, UnknownLinesReachTheStoryDispatcher) {
  // goto and label are not battle commands yet still work, and an unknown line is reported by the
  // story's dispatcher.
  StartBattle({"@@goto:on", "@@print:skipped", "@@label:on", "@@nonsense", "@@waite:menu"});
  harness.Step(3);
  // Only the unknown line prints; the skipped print never ran.
  EXPECT_EQ(harness.DebugText(), "ScriptError ScriptLine 5：@@nonsense\n");
}

TEST_F(SubGameTest, IfGotoJumpsOnNamedValuesOfTheBattleAndItsFighters) {
  // RoundCnt 3 passes the first condition and sends the flow to hard.
  StartBattle({"@@SetNum:int,RoundCnt,3,=",
               "@@ifGoto:{RoundCnt >= 3}[hard]else[easy]",
               "@@label:easy", "@@print:easy", "@@waite:menu",
               "@@label:hard", "@@print:hard P=[x]", "@@ifGoto:{P_NowHP > E_NowHP}[ahead]",
               "@@print:not ahead", "@@waite:menu", "@@label:ahead", "@@print:ahead", "@@waite:menu"});
  // The enemy's HP drops to 40, below the player's 100, so P_NowHP > E_NowHP holds; the bracketed
  // x in a print line is plain text.
  battle().enemy->SetFloat("NowHP", 40.0f);
  harness.Step(6);
  EXPECT_EQ(harness.DebugText(), "hard P=[x]\nahead\n");
}

// Every actor is deleted newest first, as the program does at its end: the
// fighters go before the battle object's destructor runs, and the sanitizer
// build catches that destructor touching one of them.
TEST_F(SubGameTest, ShuttingDownMidBattleDeletesTheBattleAndEveryChild) {
  StartBattle({"@@SetGameState:play", "@@waite:menu"});
  harness.Step(3);
  // Links that turn false once their actor has been deleted.
  const ActorLink<Player> player(battle().player.get());
  const ActorLink<Enemy> enemy(battle().enemy.get());
  const ActorLink<Cockpit> panel(battle().cockpit.get());
  ASSERT_TRUE(player && enemy && panel);
  // Deletes every actor the way the program does at its end.
  harness.game().DeleteAllActors();
  // The game's battle pointer is cleared, and the player, enemy and panel links all report their
  // actors gone.
  EXPECT_FALSE(harness.game().subGame);
  EXPECT_FALSE(player);
  EXPECT_FALSE(enemy);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(harness.game().actors().empty());
}

}  // namespace
