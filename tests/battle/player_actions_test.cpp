// The player's five action machines, frame by frame: each call is one frame
// of the machine, and each row what the machine holds after it. Rows that
// stand for the effect script set the step from outside first.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/chara_draw.h"
#include "battle/player.h"
#include "tests/battle/fighter_fixture.h"

namespace {

using battle_testing::kFrame;

// One frame of a machine: an optional step set from outside, then the call,
// then the values it must leave.
struct Frame {
  int setStep;  // -1: nothing set from outside
  int step;
  int state1;
  int dodgeStep;
  float nowSP;
};

// A fighter fixture whose cockpit gets real attack and guard marks, both hidden at the start, so a
// test can see a machine show or hide them.
class ActionTest : public battle_testing::FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    Cockpit& panel = *battle().cockpit.get();
    panel.attackMark.Reset(new Effect(&harness.game(), "attack"));
    panel.guardMark.Reset(new Effect(&harness.game(), "guard"));
    panel.attackMark->visible = 0;
    panel.guardMark->visible = 0;
  }

  // Runs `frames` through the machine whose step is `stepName`.
  void Run(const char* stepName, const std::vector<Frame>& frames,
           const std::function<void()>& machine) {
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const Frame& f = frames[i];
      // The outside step goes in before the call, standing for the effect script that moves the
      // machine on.
      if (f.setStep >= 0) player->SetInt(stepName, f.setStep);
      machine();
      EXPECT_EQ(player->GetInt(stepName), f.step);
      EXPECT_EQ(player->GetInt("State1"), f.state1);
      EXPECT_EQ(player->GetInt("DodgeStep"), f.dodgeStep);
      EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), f.nowSP);
    }
  }

  void Attack() { player->AttackStep(kFrame); }
  bool AttackMarkShown() { return battle().cockpit->attackMark->visible != 0; }
  bool GuardMarkShown() { return battle().cockpit->guardMark->visible != 0; }
};

TEST_F(ActionTest, AnAttackPaysStartsItsEffectAndWaitsForIt) {
  player->SetFloat("AttackCst", 40.0f);  // a script's cost holds for one attack
  player->SetFloat("GuardCnt", 0.05f);
  // The set cost of 40 takes SP from 100 to 60; the step goes 1 to 3 while DodgeStep goes to 2 and
  // 3, and step 3 holds for the effect.
  Run("AttackStep", {{1, 2, 1, 0, 60}, {-1, 3, 1, 2, 60}, {-1, 3, 1, 3, 60}, {-1, 3, 1, 3, 60}},
      [&] { Attack(); });
  // 15 again after the attack: the cost the next attack pays unless a script sets it again.
  EXPECT_FLOAT_EQ(player->GetFloat("AttackCst"), 15.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("GuardCnt"), 0.0f);
  EXPECT_TRUE(AttackMarkShown());

  // The effect asks for the closing wait: more than 0.3 s, then the end.
  player->SetInt("AttackStep", 4);
  for (int frame = 0; frame < 19; ++frame) Attack();  // 19/64 s
  EXPECT_EQ(player->GetInt("AttackStep"), 4);
  // The twentieth frame, 20/64 s, is past 0.3 s: step 7, then the end clears State1, DodgeStep and
  // the attack count and hides the mark.
  Run("AttackStep", {{-1, 7, 1, 3, 60}, {-1, 0, 0, 0, 60}}, [&] { Attack(); });
  EXPECT_FLOAT_EQ(player->GetFloat("AttackCnt"), 0.0f);
  EXPECT_FALSE(AttackMarkShown());
}

TEST_F(ActionTest, AnAttackOnTheLastSPOverheatsAndStillGoesAhead) {
  player->SetFloat("NowSP", 10.0f);
  // 10 SP against a cost of 15 leaves 0, not a negative gauge; the attack still runs and the
  // overheat flag is set.
  Run("AttackStep", {{1, 2, 1, 0, 0}, {-1, 3, 1, 2, 0}}, [&] { Attack(); });
  EXPECT_EQ(player->GetInt("SPOverHeat"), 1);
}

TEST_F(ActionTest, AnAttackOnAnOverheatedGaugeIsCriticalAndLeavesTheDodgeStep) {
  battle().enemy->SetInt("BGOverHeat", 1);
  // The enemy's overheated gauge sends step 1 to 5 instead of 2, holds at 6 without moving
  // DodgeStep, and still charges 15 SP.
  Run("AttackStep", {{1, 5, 1, 0, 85}, {-1, 6, 1, 0, 85}, {-1, 6, 1, 0, 85}, {7, 0, 0, 0, 85}},
      [&] { Attack(); });
}

TEST_F(ActionTest, AnAttackReturnsTheAnimationToIdleFromItsLastFrame) {
  player->SetInt("ImgNumY", 2);
  player->SetInt("ImgNum", 11);
  player->SetInt("AttackStep", 7);
  Attack();
  EXPECT_EQ(player->GetInt("ImgNumY"), 0);
}

TEST_F(ActionTest, AMagicBelowItsCostIsDroppedWithoutPaying) {
  player->SetFloat("NowMP", 19.5f);
  // 19.5 MP is below the cost of 20: step 4, then 0, and nothing is paid.
  Run("MagicStep", {{1, 4, 0, 0, 100}, {-1, 0, 0, 0, 100}}, [&] { player->MagicStep(kFrame); });
  EXPECT_FLOAT_EQ(player->GetFloat("NowMP"), 19.5f);
}

TEST_F(ActionTest, AMagicAtItsCostIsCastAndWaitsForItsEffect) {
  player->SetFloat("NowMP", 20.0f);
  // 20 MP pays exactly and leaves 0; step 3 waits until the effect sets 4, which ends at 0.
  Run("MagicStep", {{1, 2, 0, 0, 100}, {-1, 3, 0, 0, 100}, {-1, 3, 0, 0, 100}, {4, 0, 0, 0, 100}},
      [&] { player->MagicStep(kFrame); });
  EXPECT_FLOAT_EQ(player->GetFloat("NowMP"), 0.0f);
}

struct SkillCase {
  const char* name;
  float nowMP;
  float lastRatioMP;  // the update's ratio of the frame before
  float mpAfter;
  float coolDown;
};
void PrintTo(const SkillCase& c, std::ostream* out) { *out << c.name; }

class SkillTest : public ActionTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillTest, TheSpecialSkillTakesTheMPAndSetsItsCoolDown) {
  const SkillCase& c = GetParam();
  player->SetFloat("NowMP", c.nowMP);
  player->SetFloat("RatioMP", c.lastRatioMP);
  Run("MagicStep", {{5, 6, 1, 0, 100}, {-1, 6, 1, 0, 100}}, [&] { player->MagicStep(kFrame); });
  EXPECT_FLOAT_EQ(player->GetFloat("NowMP"), c.mpAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicTim"), c.coolDown);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), c.coolDown);
}

// The cool-downs fit 10 − 5 × the ratio: 0.6 gives 7, 0.45 gives 7.75, 1 gives 5; 60 and 100 MP
// drop to 10, while 45 is kept.
INSTANTIATE_TEST_SUITE_P(
    MP, SkillTest,
    ::testing::Values(SkillCase{"AtSixtyLeavesATenth", 60, 0.6f, 10, 7},
                      SkillCase{"BelowHalfKeepsTheMP", 45, 0.45f, 45, 7.75f},
                      SkillCase{"AtFullHasTheShortestCoolDown", 100, 1, 10, 5}),
    [](const ::testing::TestParamInfo<SkillCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, TheSpecialSkillWaitsForARunningAttack) {
  player->SetInt("State1", 1);
  player->SetInt("MagicStep", 5);
  // With State1 already set, step 5 holds over two frames: the skill starts only once no action
  // runs.
  player->MagicStep(kFrame);
  player->MagicStep(kFrame);
  EXPECT_EQ(player->GetInt("MagicStep"), 5);
}

TEST_F(ActionTest, TheSpecialSkillsEndBlinksASecondAndDrainsTheCharge) {
  player->SetInt("State1", 1);
  player->SetInt("DodgeStep", 3);
  player->SetFloat("MagicTim", 7.0f);
  player->SetFloat("MagicCnt", 1.5f * kFrame);
  // Step 7 ends the skill: State1 and DodgeStep clear, and the blink runs for 1 s.
  Run("MagicStep", {{7, 8, 0, 0, 100}}, [&] { player->MagicStep(kFrame); });
  EXPECT_EQ(player->GetInt("DmgReceive"), 1);
  EXPECT_FLOAT_EQ(player->GetFloat("DmgReceiveReturnTim"), 1.0f);

  // The charge drains one frame per call: 1.5 frames go to 0.5 and then -0.5 while step 8 holds.
  player->MagicStep(kFrame);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), 0.5f * kFrame);
  player->MagicStep(kFrame);  // the charge passes below 0 for one frame
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), -0.5f * kFrame);
  EXPECT_EQ(player->GetInt("MagicStep"), 8);
  // Below zero the charge is set to 0 and step 9 follows, then step 0 with MagicTim back at 10.
  player->MagicStep(kFrame);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicCnt"), 0.0f);
  EXPECT_EQ(player->GetInt("MagicStep"), 9);
  player->MagicStep(kFrame);
  EXPECT_EQ(player->GetInt("MagicStep"), 0);
  EXPECT_FLOAT_EQ(player->GetFloat("MagicTim"), 10.0f);
}

TEST_F(ActionTest, AGuardShowsItsRowAndEndsWhenTheSPRunOut) {
  auto guard = [&] { player->GuardStep(kFrame); };
  player->SetInt("State1", 1);
  player->SetInt("GuardStep", 1);
  // Step 1 sets the guard pose, row 3 frame 12 at 0.12 s a frame, cuts SP regeneration to a tenth
  // and shows the mark.
  guard();
  EXPECT_EQ(player->GetInt("GuardStep"), 2);
  EXPECT_EQ(player->GetInt("ImgNumY"), 3);
  EXPECT_EQ(player->GetInt("ImgNum"), 12);
  EXPECT_FLOAT_EQ(player->charaDraw->frameTime, 0.12f);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegeneratePow"), 0.1f);
  EXPECT_TRUE(GuardMarkShown());

  player->SetInt("SPOverHeat", 1);  // in the just-guard window: held until it passes
  for (int frame = 0; frame < 12; ++frame) guard();  // 12/64 s is not past 0.2 s
  EXPECT_EQ(player->GetInt("GuardStep"), 2);
  // With the overheat set, step 2 ends once the clock passes 0.2 s: 12 frames are 0.1875 s, the
  // 13th reaches 0.203 s.
  guard();
  EXPECT_EQ(player->GetInt("GuardStep"), 3);
  guard();
  EXPECT_EQ(player->GetInt("GuardStep"), 4);
  guard();
  // Step 0 restores the idle row and frame, 0.24 s a frame, full regeneration, a cleared count and
  // a hidden mark.
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  EXPECT_EQ(player->GetInt("State1"), 0);
  EXPECT_EQ(player->GetInt("ImgNumY"), 0);
  EXPECT_EQ(player->GetInt("ImgNum"), 0);
  EXPECT_FLOAT_EQ(player->charaDraw->frameTime, 0.24f);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegeneratePow"), 1.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("GuardCnt"), 0.0f);
  EXPECT_FALSE(GuardMarkShown());
}

TEST_F(ActionTest, ABrokenGuardRecoversOverOneSecond) {
  player->SetInt("GuardStep", 1);
  // UpdateActor runs the guard machine too; step 1 first raises the guard, then a set step 5
  // breaks it.
  player->UpdateActor(kFrame);
  player->SetInt("GuardStep", 5);  // the blow that breaks it
  player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("GuardStep"), 6);
  EXPECT_EQ(player->GetInt("ImgNumY"), 0);
  EXPECT_TRUE(GuardMarkShown());
  for (int frame = 0; frame < 32; ++frame) player->UpdateActor(kFrame);
  EXPECT_FLOAT_EQ(player->GetFloat("GuardRatio"), 0.5f);
  for (int frame = 0; frame < 32; ++frame) player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("GuardStep"), 6);  // exactly 1 s: not yet past
  EXPECT_FLOAT_EQ(player->GetFloat("GuardRatio"), 0.0f);
  // The 65th frame passes 1 s: step 4, then 0 with the mark hidden.
  player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("GuardStep"), 4);
  player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  EXPECT_FALSE(GuardMarkShown());
}

TEST_F(ActionTest, ADodgePaysAndWaitsForItsEffectToEndIt) {
  player->SetFloat("DodgeCst", 10.0f);  // chained
  player->SetInt("State1", 1);
  // DodgeStep is both the step and the dodge column here; the chained cost of 10 leaves 90 SP, and
  // step 2 holds until the effect sets 3.
  Run("DodgeStep", {{1, 2, 1, 2, 90}, {-1, 2, 1, 2, 90}, {3, 3, 1, 3, 90}, {4, 0, 0, 0, 90}},
      [&] { player->DodgeStep(); });
  EXPECT_FLOAT_EQ(player->GetFloat("DodgeCst"), 5.0f);
}

TEST_F(ActionTest, AHealSpendsAChargeAndTheNextRequestEndsAtOnce) {
  auto heal = [&] { player->HealStep(kFrame); };
  player->SetInt("State1", 1);
  Run("HealingStep", {{1, 2, 1, 0, 100}, {-1, 3, 1, 0, 100}}, heal);
  EXPECT_EQ(player->GetInt("HealingCnt"), 0);
  for (int frame = 0; frame < 16; ++frame) heal();  // 16/64 s is not past 0.25 s
  EXPECT_EQ(player->GetInt("HealingStep"), 3);
  // The 17th frame passes 0.25 s: step 4, then 0 with State1 clear.
  Run("HealingStep", {{-1, 4, 1, 0, 100}, {-1, 0, 0, 0, 100}}, heal);
  EXPECT_FLOAT_EQ(player->GetFloat("HealingCnt"), 0.0f);

  // With no charge left, a new request goes straight to 4 and then 0 without setting State1.
  Run("HealingStep", {{1, 4, 0, 0, 100}, {-1, 0, 0, 0, 100}}, heal);
  EXPECT_EQ(player->GetInt("HealingCnt"), 0);
}

TEST_F(ActionTest, TheMachinesRunOnlyInPlay) {
  // GameState 2 stops the machines inside UpdateActor; 1 lets them run, so the attack moves from 1
  // to 2.
  battle().SetInt("GameState", 2);
  player->SetInt("AttackStep", 1);
  player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("AttackStep"), 1);
  battle().SetInt("GameState", 1);
  player->UpdateActor(kFrame);
  EXPECT_EQ(player->GetInt("AttackStep"), 2);
}

}  // namespace
