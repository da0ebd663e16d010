// The enemy's move script in a running battle: one line a frame, jumps,
// waits, and the commands that change the enemy.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/enemy.h"
#include "tests/battle/enemy_fixture.h"

namespace {

using battle_testing::EnemyBattleTest;

class MoveScriptTest : public EnemyBattleTest {
 protected:
  // Writes `move` as the enemy's move script and an empty status file before starting, so every
  // test here begins with the enemy's base figures and a script that has not yet run a line.
  void Fight(const std::vector<std::string>& move) {
    WriteMove(move);
    WriteStatus({});
    StartFight();
  }
};

TEST_F(MoveScriptTest, RunsOneLineAFrame) {
  // Each frame runs exactly one line. The unknown "@@AAAAAA", the label and the final wait take a
  // frame each but print nothing, which gives the blanks between "a", "b" and "c".
  Fight({"@@print:a", "@@AAAAAA", "@@print:b", "@@label:x", "@@print:c", "@@waite:menu"});
  std::vector<std::string> printed;
  for (int i = 0; i < 6; ++i) {
    harness.Step();
    printed.push_back(TakeDebugText());
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"a\n", "", "b\n", "", "c\n", ""}));
}

TEST_F(MoveScriptTest, UnknownWordsAndPlainTextAreLeftAlone) {
  Fight({"hello", "@@Nothing:1", "@@print:still"});
  harness.Step(3);
  EXPECT_EQ(TakeDebugText(), "still\n");
  // Said not to be a command, for a caller that wants to know.
  for (int line : {0, 1, 3}) {  // the stored "@@ReadEnd" is none either
    // Calling RunMoveScript directly runs the single line at the index set here, outside the frame
    // step. Its return tells a command (0) from anything else (1).
    enemy().moveScript.line = line;
    EXPECT_EQ(enemy().RunMoveScript(), 1) << line;
  }
  enemy().moveScript.line = 2;
  EXPECT_EQ(enemy().RunMoveScript(), 0);
}

TEST_F(MoveScriptTest, GotoJumpsSoTheLineAfterTheLabelRunsNext) {
  Fight({"@@goto:down", "@@print:skipped", "@@label:down", "@@print:landed", "@@waite:menu"});
  // The goto uses up the first frame. The second frame then runs the print after the label, so
  // "skipped" never runs.
  harness.Step();
  EXPECT_EQ(enemy().moveScript.line, 3);  // on the label, then one on
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "landed\n");
}

TEST_F(MoveScriptTest, Goto2FindsOnlyLabelsBelowAndRestartsOtherwise) {
  Fight({"@@label:up", "@@print:top", "@@goto2:up", "@@waite:menu"});
  harness.Step(3);
  // The message shows the label field of the last line searched.
  EXPECT_EQ(TakeDebugText(), "top\nエラーGoto_Line：ラベルが見つかりませんでした：menu：up\n");
  EXPECT_EQ(enemy().moveScript.line, 1);  // restarted at 0, then one on
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "top\n");
}

TEST_F(MoveScriptTest, AHaltedScriptStartsAgainOnAJumpFromOutside) {
  Fight({"@@waite:menu", "@@label:again", "@@print:again", "@@waite:menu"});
  harness.Step(10);
  EXPECT_EQ(enemy().moveScript.state, kScriptHalted);
  EXPECT_EQ(enemy().moveScript.line, 0);
  enemy().moveScript.GotoLabel("again", 0);  // as "@@EnemyScriptGoto" does
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "");  // the label line itself
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "again\n");
}

struct WaitCase {
  const char* name;
  const char* wait;
  int framesBefore;  // frames after the wait's own frame in which nothing runs
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class MoveWaitTest : public MoveScriptTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(MoveWaitTest, TheNextLineRunsTheFrameAfterTheWaitEnds) {
  Fight({std::string("@@waite:") + GetParam().wait, "@@print:next", "@@waite:menu"});
  // This step runs the wait line itself. `framesBefore` more frames must then pass silently: 0 for
  // "none", 1 for a zero-second wait, and 32 frames of 1/64 s for 0.5 s.
  harness.Step();  // the wait starts
  harness.Step(GetParam().framesBefore);
  EXPECT_EQ(TakeDebugText(), "");
  harness.Step();
  EXPECT_EQ(TakeDebugText(), "next\n");
}

// Frames are 1/64 s; a wait ends in the frame its clock reaches its time.
INSTANTIATE_TEST_SUITE_P(Forms, MoveWaitTest,
                         ::testing::Values(WaitCase{"None", "none", 0},
                                           WaitCase{"ZeroSecondsHoldOneFrame", "time,0", 1},
                                           WaitCase{"HalfASecond", "time,0.5", 32}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MoveScriptTest, ARandomWaitLastsItsDrawnTenths) {
  Fight({"@@waite:rand,1,2", "@@print:next", "@@waite:menu"});
  harness.Step();
  const float wait = enemy().moveScript.waitTime;
  ASSERT_TRUE(wait == 0.4f || wait == 0.5f) << wait;
  int frames = 0;
  // Counts the frames until the print appears. The cap of 100 makes a stuck script fail the count
  // rather than hang the test.
  while (TakeDebugText().empty() && frames < 100) {
    harness.Step();
    ++frames;
  }
  // 0.4 s ends in the 26th frame of 1/64 s, 0.5 s in the 32nd; one more runs the line.
  EXPECT_EQ(frames, wait == 0.4f ? 27 : 33);
}

TEST_F(MoveScriptTest, BreakpointStoresTheNextLine) {
  std::vector<std::string> move(12, "@@AAAAAA");
  move.insert(move.end(), {"@@Breakpoint", "@@waite:menu"});
  Fight(move);
  harness.Step(13);
  EXPECT_EQ(enemy().GetInt("BreakPoint"), 13);
}

TEST_F(MoveScriptTest, BuildUpMultipliesByTheRoundAndBuildResetUndoesIt) {
  Fight({"@@BuildUp", "@@BuildUp", "@@waite:menu", "@@BuildReset", "@@waite:menu"});
  battle().SetInt("RoundCnt", 3);  // the powers stay those of round 0
  harness.Step(2);
  // Two BuildUps at RoundCnt 3 each multiply by 1.3, so 10 becomes 13 and then 16.9.
  EXPECT_FLOAT_EQ(enemy().GetFloat("AttackPow"), 10.0f * 1.3f * 1.3f);
  EXPECT_FLOAT_EQ(enemy().GetFloat("MagicPow"), 25.0f * 1.3f * 1.3f);
  enemy().moveScript.GotoLabel("", 0);  // restart without a label: a message and line 0
  enemy().moveScript.line = 3;
  harness.Step();
  EXPECT_EQ(enemy().GetFloat("AttackPow"), 10.0f);
}

TEST_F(MoveScriptTest, RandDrawsFromItsBoundsEvenWhenReversed) {
  Fight({"@@label:top", "@@Rand:9,3", "@@SetInt:DodgeStep,0", "@@goto:top"});
  std::set<int> drawn;
  // Each loop takes four frames, so 600 frames give about 150 draws. That is enough for every
  // value from 3 to 9 to appear even though the bounds are given high first.
  for (int i = 0; i < 600; ++i) {
    harness.Step();
    drawn.insert(enemy().GetInt("RandNum"));
  }
  drawn.erase(0);  // before the first draw
  EXPECT_EQ(drawn, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(MoveScriptTest, NumbersACommandNeedsAreCheckedAndTheLineSkipped) {
  // Only "@@Charge:2" is valid, so the other values keep their start of 0. The messages show the
  // field that failed: empty for a missing bound, and "a" as the first of two bad bounds.
  Fight({"@@Charge:2", "@@Rand:1", "@@Charge:many", "@@Resist:x", "@@Rand:a,b", "@@waite:menu"});
  harness.Step(6);
  EXPECT_EQ(enemy().GetInt("Charge"), 2);
  EXPECT_EQ(enemy().GetInt("ResistState"), 0);
  EXPECT_EQ(enemy().GetInt("RandNum"), 0);
  EXPECT_EQ(TakeDebugText(),
            "ScriptError @@Rand：\nScriptError @@Charge：many\nScriptError @@Resist：x\n"
            "ScriptError @@Rand：a\n");
}

TEST_F(MoveScriptTest, ChargeAndResistStoreAnyValue) {
  Fight({"@@Charge:4", "@@Resist:3", "@@waite:menu", "@@ChargeOFF", "@@ResistOFF", "@@waite:menu"});
  // "@@Resist:3" tints the shadow with the "ResistAll" colour. The third frame's wait then halts
  // the script.
  harness.Step(3);
  EXPECT_EQ(enemy().GetInt("Charge"), 4);
  EXPECT_EQ(enemy().GetInt("ResistState"), 3);
  EXPECT_EQ(enemy().GetInt("ShadowColor"), enemy().GetInt("ResistAll"));
  enemy().moveScript.state = kScriptRun;
  enemy().moveScript.line = 3;
  harness.Step(2);
  EXPECT_EQ(enemy().GetInt("Charge"), 0);
  EXPECT_EQ(enemy().GetInt("ResistState"), 0);
  EXPECT_EQ(enemy().GetInt("ShadowColor"), enemy().GetInt("ResistNone"));
}

TEST_F(MoveScriptTest, ThinkCountsAndSetCommandsChangeTheEnemy) {
  Fight({"@@AddThink", "@@AddThink", "@@SetFloat:NowHP,Sub,50", "@@SetInt:Stopping,1", "@@dodge",
         "@@waite:menu", "@@ResetThink"});
  // The six frames run two AddThinks for a count of 2, take 50 from NowHP (200 to 150), set
  // Stopping, and dodge.
  harness.Step(6);
  EXPECT_EQ(enemy().GetInt("ThinkCnt"), 2);
  EXPECT_EQ(enemy().GetFloat("NowHP"), 150.0f);
  EXPECT_EQ(enemy().GetInt("Stopping"), 1);
  EXPECT_EQ(enemy().GetInt("DodgeStep"), 1);
  enemy().SetInt("ThinkCnt", 2147483647);
  enemy().moveScript.state = kScriptRun;
  enemy().moveScript.line = 0;
  harness.Step();
  EXPECT_EQ(enemy().GetInt("ThinkCnt"), 2147483647);  // stops at int's end
}

struct IfGotoCase {
  const char* name;
  const char* condition;
  const char* printed;
};

void PrintTo(const IfGotoCase& c, std::ostream* out) { *out << c.name; }

class MoveIfGotoTest : public MoveScriptTest, public ::testing::WithParamInterface<IfGotoCase> {};

// The player's HP is 100, the enemy's 200, the battle's round 2.
TEST_P(MoveIfGotoTest, ReadsTheRightFighterAndJumpsInItsOwnScript) {
  // Frame 1 evaluates the condition and jumps to a label, frame 2 runs that label, and frame 3
  // prints. An E_ prefix is not read as the enemy, so that case takes the "else" branch.
  Fight({std::string("@@ifGoto:") + GetParam().condition + "[yes]else[no]", "@@label:yes",
         "@@print:yes", "@@waite:menu", "@@label:no", "@@print:no", "@@waite:menu"});
  battle().SetInt("RoundCnt", 2);
  harness.Step(3);
  EXPECT_EQ(TakeDebugText(), std::string(GetParam().printed) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, MoveIfGotoTest,
    ::testing::Values(IfGotoCase{"PlayerPrefix", "{P_NowHP==100}", "yes"},
                      IfGotoCase{"BattlePrefix", "{M_RoundCnt==2}", "yes"},
                      IfGotoCase{"OwnValueWithoutPrefix", "{NowHP==200}", "yes"},
                      IfGotoCase{"NoEnemyPrefix", "{E_NowHP==200}", "no"},
                      IfGotoCase{"IntsBeforeFloats", "{M_GameState*2==2}", "yes"}),
    [](const ::testing::TestParamInfo<IfGotoCase>& info) { return std::string(info.param.name); });

TEST_F(MoveScriptTest, AScriptThatRunsOutStaysAtTheEndOfTheTable) {
  Fight({"@@print:once"});
  // Only "@@print:once" and the stored "@@ReadEnd" are filled. Fifty frames beyond the table's
  // size still leave the index at the table's end, not past it.
  harness.Step(kScriptLines + 50);
  EXPECT_EQ(enemy().moveScript.line, kScriptLines);
  EXPECT_EQ(TakeDebugText(), "once\n");
}

TEST_F(MoveScriptTest, AnIndexPastTheTableRunsNothing) {
  Fight({"@@print:once"});
  harness.Step();
  TakeDebugText();
  // An index one past the end, int's top, or a negative index runs no line, and RunMoveScript
  // returns 0.
  for (int line : {kScriptLines + 1, 2147483647, -5}) {
    enemy().moveScript.line = line;
    EXPECT_EQ(enemy().RunMoveScript(), 0);
  }
  enemy().moveScript.line = 2147483647;
  // Stepping from int's top neither moves the index nor runs anything, so the index cannot
  // overflow.
  harness.Step(3);
  EXPECT_EQ(enemy().moveScript.line, 2147483647);
  EXPECT_EQ(TakeDebugText(), "");
}

}  // namespace
