// The curtain over a running battle: its eased alpha frame by frame and the
// blend bracket it puts in the draw list.
#include "battle/curtain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/headless_draws.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

class CurtainTest : public battle_testing::BattleTest {
 protected:
  float Alpha() { return battle().GetFloat("CurtainAlpha"); }
  Curtain& curtain() { return *battle().curtain.get(); }

};

TEST_F(CurtainTest, BattleStartsClosed) {
  StartBattle({"@@waite:menu"});
  harness.Step(70);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(curtain().fading());
}

TEST_F(CurtainTest, OpeningEasesInAndOutOverOneSecond) {
  // The open runs in the battle's update, and the curtain steps in the same
  // frame: one frame of the fade has passed.
  StartBattle({"@@CurtainOpen", "@@waite:menu"});
  struct Step {
    int frames;  // since the open
    float alpha;
  };
  const Step steps[] = {{16, 31.875f}, {32, 127.5f}, {48, 223.125f}, {64, 255.0f}};
  int done = 1;
  for (const Step& step : steps) {
    harness.Step(step.frames - done);
    done = step.frames;
    EXPECT_FLOAT_EQ(Alpha(), step.alpha) << step.frames;
  }
  EXPECT_FALSE(curtain().fading());
  // The status panel reads the same cell.
  EXPECT_EQ(battle().cockpit->GetFloat("alpha"), 255.0f);
}

TEST_F(CurtainTest, NewFadeStartsFromTheAlphaReached) {
  StartBattle({"@@waite:menu"});
  battle().SetFloat("CurtainAlpha", 255.0f);
  curtain().Fade(false, 1.0f);
  harness.Step(32);
  EXPECT_FLOAT_EQ(Alpha(), 127.5f);
  curtain().Fade(true, 1.0f);
  harness.Step(32);
  EXPECT_FLOAT_EQ(Alpha(), 191.25f);
  harness.Step(32);
  EXPECT_EQ(Alpha(), 255.0f);
}

struct Duration {
  const char* name;
  float seconds;
};

void PrintTo(const Duration& d, std::ostream* out) { *out << d.name; }

class FadeLengthTest : public CurtainTest, public ::testing::WithParamInterface<Duration> {};

TEST_P(FadeLengthTest, FadeWithoutALengthEndsInItsFirstStep) {
  StartBattle({"@@waite:menu"});
  curtain().Fade(true, GetParam().seconds);
  harness.Step();
  EXPECT_EQ(Alpha(), 255.0f);
  EXPECT_FALSE(curtain().fading());
}

INSTANTIATE_TEST_SUITE_P(Lengths, FadeLengthTest,
                         ::testing::Values(Duration{"Zero", 0.0f}, Duration{"Negative", -1.0f},
                                           Duration{"NaN",
                                                    std::numeric_limits<float>::quiet_NaN()}),
                         [](const ::testing::TestParamInfo<Duration>& info) {
                           return std::string(info.param.name);
                         });

struct Bracket {
  const char* name;
  float alpha;
  int blendParam;
};

void PrintTo(const Bracket& b, std::ostream* out) { *out << b.name; }

class BlendBracketTest : public CurtainTest, public ::testing::WithParamInterface<Bracket> {};

// Alpha blending at the curtain's alpha first in the frame, blending off
// after the battle layer; the alpha's cut to an int is defined for any float.
TEST_P(BlendBracketTest, FrontSwitchCarriesTheAlphaAndBackSwitchEndsIt) {
  StartBattle({"@@waite:menu"});
  harness.Step(70);  // the closing fade of the start is over
  battle().SetFloat("CurtainAlpha", GetParam().alpha);
  harness.Step();
  const std::vector<DrawRecord>& draws = harness.LastFrame().draws;
  const std::vector<DrawRecord> states = battle_testing::OfKind(harness.LastFrame(), DrawKind::State);
  ASSERT_GE(states.size(), 2u);
  // The first switch of the frame is the curtain's front.
  EXPECT_EQ(states.front().state.blendMode, kBlendAlpha);
  EXPECT_EQ(states.front().state.blendParam, GetParam().blendParam);
  EXPECT_EQ(draws.front().kind, DrawKind::State);
  // The last switch is its back: blending off for what follows.
  EXPECT_EQ(states.back().state.blendMode, kBlendNone);
  EXPECT_EQ(states.back().state.blendParam, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Alphas, BlendBracketTest,
    ::testing::Values(Bracket{"Closed", 0.0f, 0}, Bracket{"CutTowardsZero", 127.9f, 127},
                      Bracket{"Open", 255.0f, 255}, Bracket{"Above", 1e30f, 255},
                      Bracket{"Below", -5.0f, 0},
                      Bracket{"NaN", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<Bracket>& info) { return std::string(info.param.name); });

}  // namespace
