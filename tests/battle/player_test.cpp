// The player: its reset from the upgrade levels, the special skill's
// unlocking, the button rules, the heal, its update and its move script.
#include "battle/player.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

#include "battle/chara_draw.h"
#include "framework/virtual_buttons.h"
#include "platform/kit.h"
#include "tests/battle/fighter_fixture.h"

namespace {

using battle_testing::FighterTest;
using battle_testing::kFrame;

// Test-name generator shared by the suites below: each instance is named after its case's name
// field.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct UpgradeCase {
  const char* name;
  int hp, sp, mp, atk, mgc, healingCnt, healingPow;  // the seven levels
  // Expected results: MaxHP, which NowHP must equal too, then AttackPow and MagicPow; charges is
  // HealingCnt and healingShare HealingPow.
  float maxHP, attackPow, magicPow;
  int charges;
  float healingShare;
};
void PrintTo(const UpgradeCase& c, std::ostream* out) { *out << c.name; }

class UpgradeTest : public FighterTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, ResetWorksTheStatusOutFromTheLevels) {
  const UpgradeCase& c = GetParam();
  player->SetInt("Add_HP", c.hp);
  player->SetInt("Add_SP", c.sp);
  player->SetInt("Add_MP", c.mp);
  player->SetInt("Add_ATK", c.atk);
  player->SetInt("Add_MGC", c.mgc);
  player->SetInt("Add_HealingCnt", c.healingCnt);
  player->SetInt("Add_HealingPow", c.healingPow);
  // Some MP beforehand, so the reset is seen to empty it rather than keep it.
  player->SetFloat("NowMP", 40.0f);
  player->ResetStatus();
  EXPECT_FLOAT_EQ(player->GetFloat("MaxHP"), c.maxHP);
  EXPECT_FLOAT_EQ(player->GetFloat("NowHP"), c.maxHP);
  EXPECT_FLOAT_EQ(player->GetFloat("MaxSP"), 100.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 100.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("MaxMP"), 100.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("NowMP"), 0.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("AttackPow"), c.attackPow);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicPow"), c.magicPow);
  EXPECT_EQ(player->GetInt("HealingCnt"), c.charges);
  EXPECT_FLOAT_EQ(player->GetFloat("HealingPow"), c.healingShare);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegeneratePow"), 1.0f);  // the SP level adds nothing here
}

// Against None, Mixed's levels of 2 add 70 HP, 2 attack, 2 magic, 2 charges and 0.1 heal share; an
// INT_MAX charge level stays INT_MAX instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Levels, UpgradeTest,
    ::testing::Values(UpgradeCase{"None", 0, 0, 0, 0, 0, 0, 0, 100, 5, 15, 1, 0.3f},
                      UpgradeCase{"Mixed", 2, 1, 1, 2, 2, 2, 2, 170, 7, 17, 3, 0.4f},
                      UpgradeCase{"HealChargesSaturate", 0, 0, 0, 0, 0, INT_MAX, 0, 100, 5, 15,
                                  INT_MAX, 0.3f}),
    CaseName<UpgradeCase>);

// ResetStatus moves the player to 480, 380 whatever it held, copies that into the CharaPos values
// and the shadow's start, and sets the drawing's scale to 3 with reverseX 1.
TEST_F(FighterTest, ResetPlacesThePlayerOnItsGroundLine) {
  player->x = 10.0f;
  player->SetFloat("CharaPosY", 5.0f);
  player->ResetStatus();
  EXPECT_FLOAT_EQ(player->x, 480.0f);
  EXPECT_FLOAT_EQ(player->y, 380.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("CharaPosX"), 480.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("CharaPosY"), 380.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("ShadowFirstPosX"), 480.0f);
  EXPECT_GT(player->GetInt("ShadowHandle"), 0);
  EXPECT_EQ(player->GetString("tag"), "player");
  EXPECT_FLOAT_EQ(player->charaDraw->scale, 3.0f);
  EXPECT_EQ(player->charaDraw->reverseX, 1);
}

struct UnlockCase {
  const char* name;
  int storyProgress;
  int saveRoundCnt;
  int unlocked;
};
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class UnlockTest : public FighterTest, public ::testing::WithParamInterface<UnlockCase> {};

// Of these cases, the skill unlocks from StoryProgress 8 or a SaveRoundCnt above 0; 7, or a round
// of 0 or -1, leaves it locked.
TEST_P(UnlockTest, TheSpecialSkillUnlocksFromChapterEightOrAKeptRound) {
  const UnlockCase& c = GetParam();
  battle().SetInt("StoryProgress", c.storyProgress);
  battle().SetInt("SaveRoundCnt", c.saveRoundCnt);
  player->ResetStatus();
  EXPECT_EQ(player->GetInt("LanternMist"), c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Progress, UnlockTest,
                         ::testing::Values(UnlockCase{"ChapterSevenLocked", 7, 0, 0},
                                           UnlockCase{"ChapterEightUnlocks", 8, 0, 1},
                                           UnlockCase{"KeptRoundUnlocksAtStart", 0, 1, 1},
                                           UnlockCase{"NegativeRoundLocked", 0, -1, 0}),
                         CaseName<UnlockCase>);

// A later reset at progress 0 does not take back the unlock that progress 8 gave.
TEST_F(FighterTest, TheSpecialSkillStaysUnlockedForThePlayersLife) {
  battle().SetInt("StoryProgress", 8);
  player->ResetStatus();
  battle().SetInt("StoryProgress", 0);
  player->ResetStatus();
  EXPECT_EQ(player->GetInt("LanternMist"), 1);
}

// A press alone does nothing; the release starts the attack at step 1, clears the hold count and
// starts no guard.
TEST_F(FighterTest, RTappedAttacksOnItsRelease) {
  player->SetFloat("GuardCnt", 0.05f);
  Buttons(IK_R, kButtonPressed);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
  Buttons(IK_R, kButtonReleased);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("AttackStep"), 1);
  EXPECT_FLOAT_EQ(player->GetFloat("GuardCnt"), 0.0f);
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
}

TEST_F(FighterTest, RHeldPastATenthGuardsAndItsReleaseDoesNotAttack) {
  Buttons(IK_R, kButtonHeld);
  for (int frame = 1; frame <= 6; ++frame) player->ProcessButtons();  // 6/64 s: not past 0.1
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  // The seventh held frame, 7/64 s, passes 0.1 s and starts the guard; a release after a guard
  // starts no attack.
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("GuardStep"), 1);
  Buttons(IK_R, kButtonReleased);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
}

struct GuardButtonCase {
  const char* name;
  int state;  // of IK_R while the guard runs
  float guardCnt;
  int guardStepAfter;
  float guardCntAfter;
  float nowSPAfter;
  int imgNumAfter;
};
void PrintTo(const GuardButtonCase& c, std::ostream* out) { *out << c.name; }

class GuardButtonTest : public FighterTest,
                        public ::testing::WithParamInterface<GuardButtonCase> {};

TEST_P(GuardButtonTest, RunningGuardFollowsR) {
  const GuardButtonCase& c = GetParam();
  player->SetInt("GuardStep", 3);
  player->SetFloat("GuardCnt", c.guardCnt);
  player->SetInt("ImgNum", 12);
  Buttons(IK_R, c.state);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("GuardStep"), c.guardStepAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("GuardCnt"), c.guardCntAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), c.nowSPAfter);
  EXPECT_EQ(player->GetInt("ImgNum"), c.imgNumAfter);
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
}

// With the guard at step 3 and frame 12: a release restarts the hold count; holding shows frame
// 14; a new press renews at step 1 for 5 SP; up ends it only past 0.2 s, so 0.2 keeps step 3 and
// 0.21 moves to 4.
INSTANTIATE_TEST_SUITE_P(
    States, GuardButtonTest,
    ::testing::Values(
        GuardButtonCase{"ReleaseRestartsTheHold", kButtonReleased, 0.5f, 3, 0, 100, 12},
        GuardButtonCase{"HeldShowsTheGuardPose", kButtonHeld, 0.5f, 3, 0.5f, 100, 14},
        GuardButtonCase{"PressedAgainRenewsForHalfTheCost", kButtonPressed, 0.5f, 1, 0.5f, 95, 12},
        GuardButtonCase{"UpWithinTheHoldKeepsIt", kButtonUp, 0.2f, 3, 0.2f, 100, 12},
        GuardButtonCase{"UpPastTheHoldEndsIt", kButtonUp, 0.21f, 4, 0.21f, 100, 12}),
    CaseName<GuardButtonCase>);

// Every R and A state over ten frames each is ignored while SP is overheated, but a released Y
// still asks for a heal.
TEST_F(FighterTest, OverheatedNeitherAttacksGuardsNorDodgesButHeals) {
  player->SetInt("SPOverHeat", 1);
  for (int button : {IK_R, IK_A}) {
    for (int state : {kButtonReleased, kButtonHeld, kButtonPressed}) {
      Buttons(button, state);
      for (int frame = 0; frame < 10; ++frame) player->ProcessButtons();
    }
  }
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  EXPECT_EQ(player->GetInt("DodgeStep"), 0);
  Buttons(IK_Y, kButtonReleased);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("HealingStep"), 1);
}

TEST_F(FighterTest, APressDodgesUnlessRLOrAnActionTakesTheFrame) {
  // Sets one frame's A press, optionally with another button pressed in the same frame and a given
  // State1, and returns the DodgeStep that results.
  auto dodgeWith = [&](int other, int state1) {
    player->SetInt("DodgeStep", 0);
    player->SetInt("State1", state1);
    Buttons(IK_A, kButtonPressed);
    if (other >= 0) harness.game().buttons[other] = kButtonPressed;
    player->ProcessButtons();
    return player->GetInt("DodgeStep");
  };
  // Only the lone press with State1 clear dodges.
  EXPECT_EQ(dodgeWith(-1, 0), 1);
  EXPECT_EQ(dodgeWith(IK_R, 0), 0);
  EXPECT_EQ(dodgeWith(IK_L, 0), 0);
  EXPECT_EQ(dodgeWith(-1, 1), 0);
}

TEST_F(FighterTest, ADodgeChainedOnStepThreeCostsDoubleEvenDuringAnAttack) {
  player->SetInt("State1", 1);
  player->SetInt("DodgeStep", 3);
  Buttons(IK_A, kButtonPressed);
  player->ProcessButtons();
  // A press on DodgeStep 3 chains: the step restarts at 1 despite State1, at a cost of 10.
  EXPECT_EQ(player->GetInt("DodgeStep"), 1);
  EXPECT_FLOAT_EQ(player->GetFloat("DodgeCst"), 10.0f);
}

struct ReleaseCase {
  const char* name;
  int magicStep;
  // MagicCnt when L is released; 10 is a full charge.
  float charge;
  int magicStepAfter;
  float chargeAfter;
};
void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

class MagicReleaseTest : public FighterTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MagicReleaseTest, LettingLGoCastsByTheCharge) {
  const ReleaseCase& c = GetParam();
  player->SetInt("LanternMist", 1);
  player->SetFloat("RatioMP", 0.5f);
  player->SetInt("MagicStep", c.magicStep);
  player->SetFloat("MagicCnt", c.charge);
  Buttons(IK_L, kButtonReleased);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("MagicStep"), c.magicStepAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), c.chargeAfter);
}

// At RatioMP 0.5 a release below 2, a fifth of full, casts a magic and clears the charge; 2 up to
// just under 10 is lost; 10 starts the skill at step 5 and keeps it; during a magic or the
// cool-down the step stays and the charge clears.
INSTANTIATE_TEST_SUITE_P(Windows, MagicReleaseTest,
                         ::testing::Values(ReleaseCase{"NoChargeCastsAMagic", 0, 0, 1, 0},
                                           ReleaseCase{"BelowAFifthCastsAMagic", 0, 1.9f, 1, 0},
                                           ReleaseCase{"AFifthIsLost", 0, 2.0f, 0, 0},
                                           ReleaseCase{"JustBelowFullIsLost", 0, 9.99f, 0, 0},
                                           ReleaseCase{"FullStartsTheSkill", 0, 10, 5, 10},
                                           ReleaseCase{"WhileAMagicRunsClearsTheCharge", 3, 4, 3,
                                                       0},
                                           ReleaseCase{"DuringTheCoolDownEndsItEarly", 8, 6, 8, 0}),
                         CaseName<ReleaseCase>);

// The charge grows by 1 + 9 × RatioMP² a second: 32 frames at full MP give 5, 40 more would reach
// 11.25 but stop at 10, and at 0.4 one frame adds 2.44 × kFrame.
TEST_F(FighterTest, HoldingLChargesBySquareOfTheMPRatioUpToFull) {
  player->SetInt("LanternMist", 1);
  player->SetFloat("RatioMP", 1.0f);
  Buttons(IK_L, kButtonHeld);
  for (int frame = 0; frame < 32; ++frame) player->ProcessButtons();
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), 5.0f);  // 10 a second at full MP
  for (int frame = 0; frame < 40; ++frame) player->ProcessButtons();
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), 10.0f);

  player->SetFloat("MagicCnt", 0.0f);
  player->SetFloat("RatioMP", 0.4f);
  player->ProcessButtons();
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), (1.0f + 9.0f * 0.4f * 0.4f) * kFrame);
}

// No charge without the unlock, at a ratio below 0.4, or while a magic runs; all three frames
// leave 0.
TEST_F(FighterTest, HoldingLChargesNothingWithoutTheSkillOrBelowFortyPercent) {
  Buttons(IK_L, kButtonHeld);
  player->SetFloat("RatioMP", 1.0f);
  player->ProcessButtons();  // locked
  player->SetInt("LanternMist", 1);
  player->SetFloat("RatioMP", 0.39f);
  player->ProcessButtons();
  player->SetFloat("RatioMP", 1.0f);
  player->SetInt("MagicStep", 3);
  player->ProcessButtons();
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), 0.0f);
}

// A Start press in play clears the debug text printed before it, as the next step shows.
TEST_F(FighterTest, StartPressedInPlayClearsTheDebugText) {
  PrintDebugText("noise\n");
  Buttons(IK_START, kButtonPressed);
  player->ProcessInput(harness.game().buttons);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), "");
}

// With GameState 2 the input pass is skipped, so even a released R starts nothing.
TEST_F(FighterTest, ButtonsAreIgnoredOutOfPlay) {
  battle().SetInt("GameState", 2);
  Buttons(IK_R, kButtonReleased);
  player->ProcessInput(harness.game().buttons);
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
}

// A Y release sets the heal back to step 1 even mid-heal.
TEST_F(FighterTest, YReleasedAsksForAHealEvenWhileOneRuns) {
  player->SetInt("HealingStep", 3);
  Buttons(IK_Y, kButtonReleased);
  player->ProcessButtons();
  EXPECT_EQ(player->GetInt("HealingStep"), 1);
}

// SP gains 15, half the 30 HP that a 0.3 share of 100 gives; HP from 90 is capped at 100.
TEST_F(FighterTest, HealRestoresAShareOfMaxHPCappedAndHalfThatOfSP) {
  player->SetFloat("NowHP", 90.0f);
  player->SetFloat("NowSP", 50.0f);
  player->Heal();
  EXPECT_FLOAT_EQ(player->GetFloat("NowHP"), 100.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 65.0f);
}

// At zero HP a heal restores neither gauge.
TEST_F(FighterTest, HealDoesNothingAtZeroHP) {
  player->SetFloat("NowHP", 0.0f);
  player->SetFloat("NowSP", 50.0f);
  player->Heal();
  EXPECT_FLOAT_EQ(player->GetFloat("NowHP"), 0.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 50.0f);
}

// The ratios come out 25/100 HP, 50/100 MP and a 2.5 charge over the full 10; the idle frame moves
// only past 0.24 s, so 15 frames, 0.234 s, leave frame 0 and the 16th, 0.25 s, moves to 1.
TEST_F(FighterTest, UpdateRefreshesTheGaugesAndCyclesTheIdleRow) {
  player->SetFloat("NowHP", 25.0f);
  player->SetFloat("NowMP", 50.0f);
  player->SetFloat("MagicCnt", 2.5f);
  harness.Step(15);  // 15/64 s is not past 0.24 s
  EXPECT_EQ(player->GetInt("ImgNum"), 0);
  EXPECT_FLOAT_EQ(player->GetFloat("RatioHP"), 0.25f);
  EXPECT_FLOAT_EQ(player->GetFloat("RatioMP"), 0.5f);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicRatio"), 0.25f);
  harness.Step();
  EXPECT_EQ(player->GetInt("ImgNum"), 1);
  // Three more 16-frame spans step through frames 2 and 3 and back to 0.
  harness.Step(16 * 3);
  EXPECT_EQ(player->GetInt("ImgNum"), 0);  // four frames to a row
}

// Frame and blink values at INT_MAX step without going negative: the blink reads 1 after one phase
// and the frame lands on 3 within its row.
TEST_F(FighterTest, HostileFrameAndBlinkValuesStepWithoutOverflow) {
  player->SetInt("ImgNum", INT_MAX);
  player->SetInt("BlinkState", INT_MAX);
  player->SetInt("DmgReceive", 1);
  harness.Step(8);  // past a blink phase: INT_MAX turns to 1
  EXPECT_EQ(player->GetInt("BlinkState"), 1);
  harness.Step(8);  // past an idle frame: INT_MAX stops there and wraps
  EXPECT_EQ(player->GetInt("ImgNum"), 3);
}

// Out of play 20 frames change nothing: the HP ratio keeps 1 and the frame 0.
TEST_F(FighterTest, TheUpdateStandsStillOutOfPlay) {
  battle().SetInt("GameState", 2);
  player->SetFloat("NowHP", 25.0f);
  harness.Step(20);
  EXPECT_FLOAT_EQ(player->GetFloat("RatioHP"), 1.0f);
  EXPECT_EQ(player->GetInt("ImgNum"), 0);
}

struct DeathCase {
  const char* name;
  float nowHP;
  float maxHP;
  int dead;
};
void PrintTo(const DeathCase& c, std::ostream* out) { *out << c.name; }

class DeathTest : public FighterTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, ThePlayerDiesWhenItsHPRatioIsZero) {
  const DeathCase& c = GetParam();
  player->SetFloat("NowHP", c.nowHP);
  player->SetFloat("MaxHP", c.maxHP);
  harness.Step();
  EXPECT_EQ(player->GetInt("Dead"), c.dead);
  EXPECT_EQ(player->IsDead(), c.dead != 0);
}

// A zero MaxHP gives a ratio of 0, so that player counts as dead too.
INSTANTIATE_TEST_SUITE_P(Ratios, DeathTest,
                         ::testing::Values(DeathCase{"Alive", 1, 100, 0},
                                           DeathCase{"NoHPLeft", 0, 100, 1},
                                           DeathCase{"NoMaximumGivesRatioZero", 0, 0, 1}),
                         CaseName<DeathCase>);

// A dead player's update leaves its machines as they were.
TEST_F(FighterTest, TheDeadPlayerNoLongerUpdates) {
  player->SetInt("Dead", 1);
  player->SetInt("AttackStep", 1);
  harness.Step(3);
  EXPECT_EQ(player->GetInt("AttackStep"), 1);
}

// Lines are written straight into the table, one run per call: the SetFloat line applies on the
// first call, LanternMist only on the second, and the Attack line changes nothing here yet still
// moves line to 3.
TEST_F(FighterTest, TheMoveScriptRunsALineAFrameAndStopsPastTheLastSlot) {
  MiniScript& script = player->moveScript;
  script.line = 0;  // the empty script has run a line a frame so far
  std::snprintf(script.lines[0], kScriptLineSize, "@@SetFloat:NumTmp,Set,3");
  std::snprintf(script.lines[1], kScriptLineSize, "@@SetInt:LanternMist,1");
  std::snprintf(script.lines[2], kScriptLineSize, "@@Attack:");  // not the player's
  player->RunMoveScript(kFrame);
  EXPECT_FLOAT_EQ(player->GetFloat("NumTmp"), 3.0f);
  EXPECT_EQ(player->GetInt("LanternMist"), 0);
  player->RunMoveScript(kFrame);
  EXPECT_EQ(player->GetInt("LanternMist"), 1);
  player->RunMoveScript(kFrame);
  EXPECT_EQ(script.line, 3);

  // From the last slot two calls stop line at kScriptLines instead of running past the table.
  script.line = kScriptLines - 1;
  player->RunMoveScript(kFrame);
  player->RunMoveScript(kFrame);
  EXPECT_EQ(script.line, kScriptLines);
}

TEST_F(FighterTest, TheMoveScriptsTimedWaitEndsAtItsTime) {
  MiniScript& script = player->moveScript;
  script.line = 0;
  script.state = 6;
  script.waitTime = 2 * kFrame;
  player->RunMoveScript(kFrame);
  EXPECT_EQ(script.line, 0);
  player->RunMoveScript(kFrame);  // reaches the wait time: on to the next line
  EXPECT_EQ(script.state, 0);
  EXPECT_EQ(script.line, 1);
}

struct OperandCase {
  const char* name;
  const char* operand;
  float value;
};
void PrintTo(const OperandCase& c, std::ostream* out) { *out << c.name; }

class OperandTest : public FighterTest, public ::testing::WithParamInterface<OperandCase> {};

TEST_P(OperandTest, ConditionNamesReadTheFighterThePlayerOrTheBattle) {
  player->SetFloat("NowHP", 42.0f);
  player->SetInt("GuardStep", 3);
  battle().SetInt("RoundCnt", 6);
  battle().enemy->SetFloat("NowHP", 7.0f);
  const OperandCase& c = GetParam();
  EXPECT_FLOAT_EQ(player->ReadOperand(c.operand), c.value);
}

// Bare names read the player's own float or int, P_ the player and M_ the battle; E_ finds nothing
// on the player and reads -999, like an unknown name.
INSTANTIATE_TEST_SUITE_P(Names, OperandTest,
                         ::testing::Values(OperandCase{"OwnFloat", "NowHP", 42},
                                           OperandCase{"OwnInt", "GuardStep", 3},
                                           OperandCase{"PlayerPrefix", "P_NowHP", 42},
                                           OperandCase{"BattlePrefix", "M_RoundCnt", 6},
                                           OperandCase{"NoEnemyPrefix", "E_NowHP", -999},
                                           OperandCase{"Absent", "Nothing", -999}),
                         CaseName<OperandCase>);

// The enemy reads its own values bare and the player's through P_.
TEST_F(FighterTest, TheEnemyReadsItselfAndThePlayerByPrefix) {
  Enemy& enemy = *battle().enemy.get();
  enemy.SetFloat("NowHP", 7.0f);
  player->SetFloat("NowHP", 42.0f);
  EXPECT_FLOAT_EQ(enemy.ReadOperand("NowHP"), 7.0f);
  EXPECT_FLOAT_EQ(enemy.ReadOperand("P_NowHP"), 42.0f);
}

}  // namespace
