// The result screen: its rank tables and gem award in single precision, and
// the screen itself on a running battle, revealing one row per press.
#include "battle/result.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "framework/text_sprite_component.h"
#include "platform/headless/headless.h"
#include "story/script_object.h"
#include "tests/battle/battle_screen_fixture.h"

namespace battle_testing {
namespace {

// Clear time as minutes and seconds, the target clearTime in seconds, and the letter and bonus
// expected back.
struct TimeCase {
  const char* name;
  int minutes, seconds, clearTime;
  const char* rank;
  float bonus;
};
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class TimeRankTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeRankTest, GivesTheLetterAndBonusOfTheFirstBandBelow) {
  const TimeCase& c = GetParam();
  // The ratio is elapsed seconds over the target: below 0.4 gives S, 0.4 up to 0.7 gives A, below
  // 0.8 B, below 0.9 C, anything else D with no bonus; 39 of 100 is 0.39, an S.
  const ResultRank rank = RankOfTime(c.minutes, c.seconds, c.clearTime);
  EXPECT_STREQ(rank.letter, c.rank);
  // Exact float equality: the bonus must come back as the very literal of its band.
  EXPECT_EQ(rank.bonus, c.bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, TimeRankTest,
    ::testing::Values(TimeCase{"WellUnderIsS", 0, 39, 100, "S", 0.75f},
                      TimeCase{"ExactlyPoint4IsA", 0, 28, 70, "A", 0.65f},
                      // Against a double 0.7 the float quotient 0.7 would be an A.
                      TimeCase{"ExactlyPoint7IsB", 0, 7, 10, "B", 0.55f},
                      TimeCase{"Point79IsB", 1, 19, 100, "B", 0.55f},
                      TimeCase{"Point89IsC", 1, 29, 100, "C", 0.525f},
                      TimeCase{"ExactlyPoint9IsD", 1, 30, 100, "D", 0.0f},
                      TimeCase{"OverTheTargetIsD", 5, 0, 60, "D", 0.0f},
                      TimeCase{"NoTargetIsTheSlowest", 0, 0, 0, "D", 0.0f},
                      TimeCase{"NoTargetAfterMinutesIsTheSlowest", 2, 0, 0, "D", 0.0f},
                      TimeCase{"NegativeTargetIsS", 0, 30, -10, "S", 0.75f},
                      TimeCase{"HugeMinutesDoNotOverflow", INT_MAX, 59, 60, "D", 0.0f}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// The remaining HP ratio and the letter and bonus expected back.
struct HpCase {
  const char* name;
  float ratio;
  const char* rank;
  float bonus;
};
void PrintTo(const HpCase& c, std::ostream* out) { *out << c.name; }

class HpRankTest : public ::testing::TestWithParam<HpCase> {};

TEST_P(HpRankTest, GivesTheLetterAndBonusOfTheFirstBandAbove) {
  const HpCase& c = GetParam();
  // Strict bands from the top: above 0.8 S, above 0.5 A, above 0.4 B, above 0.3 C; at 0.3 or below
  // D, whose bonus is the ratio itself (0.25 gives 0.25).
  const ResultRank rank = RankOfHp(c.ratio);
  EXPECT_STREQ(rank.letter, c.rank);
  EXPECT_EQ(rank.bonus, c.bonus);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, HpRankTest,
    ::testing::Values(HpCase{"AbovePoint8IsS", 0.81f, "S", 0.75f},
                      // The float 0.8 lies above the double 0.8: only a float
                      // comparison keeps it an A.
                      HpCase{"ExactlyPoint8IsA", 0.8f, "A", 0.65f},
                      HpCase{"ExactlyHalfIsB", 0.5f, "B", 0.55f},
                      HpCase{"ExactlyPoint4IsC", 0.4f, "C", 0.525f},
                      HpCase{"ExactlyPoint3IsDWithItsShare", 0.3f, "D", 0.3f},
                      HpCase{"AQuarterIsDWithAQuarter", 0.25f, "D", 0.25f},
                      HpCase{"NothingLeftIsDWithNothing", 0.0f, "D", 0.0f}),
    [](const ::testing::TestParamInfo<HpCase>& info) { return std::string(info.param.name); });

// Multiplies by 100 in float and truncates: 0.999 gives 99, 1.0 gives 100, and NaN gives 0.
TEST(HpPercentTest, TruncatesTheFloatProduct) {
  EXPECT_EQ(HpPercent(0.999f), 99);
  EXPECT_EQ(HpPercent(1.0f), 100);
  EXPECT_EQ(HpPercent(0.29f), 29);  // 28 in double
  EXPECT_EQ(HpPercent(std::nanf("")), 0);
}

TEST(AwardedGemsTest, AddsTheRankBonusesThenTheRoundFactor) {
  // Reward times one plus both bonuses, then 1.3 per round: 100 × 2.5 = 250, × 1.3 for round 1 =
  // 325; round 0 and negative rounds apply no factor.
  EXPECT_EQ(AwardedGems(100, 0.75f, 0.75f, 1), 325);
  EXPECT_EQ(AwardedGems(100, 0.2f, 0.0f, 0), 120);
  EXPECT_EQ(AwardedGems(100, 0.75f, 0.75f, 0), 250);
  EXPECT_EQ(AwardedGems(100, 0.75f, 0.75f, -3), 250);
  // The factor stops at four rounds.
  EXPECT_EQ(AwardedGems(100, 0.75f, 0.75f, 9), AwardedGems(100, 0.75f, 0.75f, 4));
  EXPECT_EQ(AwardedGems(100, 0.75f, 0.75f, 4), static_cast<int>(250.0f * 1.3f * 1.3f * 1.3f * 1.3f));
}

TEST(AwardedGemsTest, FiguresBeyondIntStopAtItsEnds) {
  // Results outside int stop at INT_MAX or INT_MIN; a NaN time bonus with no HP bonus leaves the
  // reward at 100.
  EXPECT_EQ(AwardedGems(INT_MAX, 0.75f, 0.75f, 4), INT_MAX);
  EXPECT_EQ(AwardedGems(INT_MIN, 0.75f, 0.75f, 4), INT_MIN);
  EXPECT_EQ(AwardedGems(100, std::nanf(""), 0.0f, 0), 100);
}

// Fixture for the screen inside a running battle, with the figures of a won fight set on the
// battle and both fighters.
class ResultTest : public BattleScreenTest {
 protected:
  // A battle won in 1:05 against a target of 100 s (A), with 90% HP (S), a
  // reward of 100 in the second story round: 312 gems.
  void StartWon(const std::vector<Chord>& presses) {
    // The wait holds the flow while the screen is open; "after" appears once it resumes.
    StartBattle({"@@Result", "@@print:after", "@@waite:menu"}, presses);
    SubGame& b = battle();
    b.SetInt("GameTimMin", 1);
    b.SetInt("GameTimSec", 5);
    b.SetInt("RoundCnt", 1);
    b.SetInt("HaveEXP", 10);
    // The target time and the reward are read from the enemy; the player's RatioHP of 0.9 gives
    // the 90%.
    b.enemy->AddInt("clearTim", 100);
    b.enemy->AddInt("HaveEXP", 100);
    b.player->SetFloat("NowHP", 90.0f);
    b.player->SetFloat("MaxHP", 100.0f);
    b.player->SetFloat("RatioHP", 0.9f);
  }
  Result* screen() { return Find<Result>(); }
  // The texts drawn in the last frame with something to read, in draw
  // order (the battle's other actors draw blanks).
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
      // The screen's own texts, in the main font (the status panel's are smaller).
      if (draw.kind == headless::DrawKind::Text && draw.handle == font28 &&
          draw.text.find_first_not_of(' ') != std::string::npos) {
        texts.push_back(draw.text);
      }
    }
    return texts;
  }
};

TEST_F(ResultTest, OpensWithEmptyValuesAndHoldsTheBattle) {
  StartWon({});
  // Steps to the frame of the first press; none is scripted here.
  harness.Step(kFirstPress);
  ASSERT_NE(screen(), nullptr);
  // 5 is the battle state while the result shows, and the story is held rather than waiting on a
  // menu.
  EXPECT_EQ(battle().GetInt("GameState"), 5);
  EXPECT_EQ(harness.state(), kStoryHeld);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"- リザルト -", "撃破時間", "残りHP", "獲得ジェミ",
                                               "Press any button."}));
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"guardStand.ogg"});
  // Thirty more frames without a press reveal nothing and the flow does not resume.
  harness.Step(30);
  EXPECT_EQ(harness.DebugText(), "");
}

TEST_F(ResultTest, FourPressesRevealTimeHpGemsThenClose) {
  // Four different buttons, one per step, since any button advances.
  StartWon({{kPadB}, {kPadA}, {kPadX}, {kPadY}});
  harness.Step(kFirstPress);
  const std::vector<std::string> labels = {"- リザルト -", "撃破時間", "残りHP", "獲得ジェミ"};
  // Expected draw order: the labels, the values revealed so far, then the prompt.
  auto with = [&](std::vector<std::string> values) {
    std::vector<std::string> all = labels;
    all.insert(all.end(), values.begin(), values.end());
    all.push_back("Press any button.");
    return all;
  };

  harness.Step(kPressGap);
  // 65 s over a 100 s target is 0.65: an A with 0.65.
  EXPECT_EQ(Texts(), with({"01:05", "A"}));
  EXPECT_EQ(EffectsAfter(1), std::vector<std::string>{"step.ogg"});
  EXPECT_FLOAT_EQ(screen()->timeBonus(), 0.65f);

  harness.Step(kPressGap);
  // The HP percentage is drawn before the two letters: values first, then ranks.
  EXPECT_EQ(Texts(), with({"01:05", "90％", "A", "S"}));
  EXPECT_EQ(screen()->hpPercent(), 90);
  EXPECT_EQ(EffectsAfter(2), std::vector<std::string>{"step.ogg"});

  harness.Step(kPressGap);
  // 100 × (1 + 0.65 + 0.75) = 240, × 1.3 for RoundCnt 1 = 312, added to the 10 held at the moment
  // the gems appear.
  EXPECT_EQ(Texts(), with({"01:05", "90％", "A", "S", "312"}));
  EXPECT_EQ(EffectsAfter(3), std::vector<std::string>{"finish.ogg"});
  EXPECT_EQ(battle().GetInt("HaveEXP"), 10 + 312);
  EXPECT_EQ(harness.DebugText(), "");  // the story still waits

  harness.Step(kPressGap);
  EXPECT_EQ(screen(), nullptr);
  // The fourth press closes the screen with two sounds and releases the flow.
  EXPECT_EQ(EffectsAfter(4), (std::vector<std::string>{"Decision.ogg", "Stopping.ogg"}));
  EXPECT_EQ(harness.DebugText(), "after\n");
  EXPECT_EQ(battle().GetInt("HaveEXP"), 322);  // added once
  EXPECT_EQ(battle().GetInt("GameState"), 5);  // left for the flow to set
  EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(ResultTest, SeveralButtonsInOneFrameAreOnePress) {
  // Two buttons pressed in the same frame.
  StartWon({{kPadA, kPadX}});
  harness.Step(kFirstPress + kPressGap);
  // They advance a single step with one step sound.
  EXPECT_EQ(screen()->step(), 1);
  EXPECT_EQ(Count("step.ogg"), 1);
}

TEST_F(ResultTest, GemsHeldStopAtTheIntLimit) {
  StartWon({{kPadB}, {kPadB}, {kPadB}});
  // Set after StartBattle so the award lands on a figure 5 below the limit.
  battle().SetInt("HaveEXP", INT_MAX - 5);
  harness.Step(kFirstPress + 3 * kPressGap);
  // 312 more would pass INT_MAX; the sum stops there.
  EXPECT_EQ(battle().GetInt("HaveEXP"), INT_MAX);
}

TEST_F(ResultTest, PromptBobsDownOnePixelPerStepThenReturns) {
  StartWon({});
  // A step needs more than 0.12 s: 8 frames of 1/64 s.
  const float expected[] = {84, 85, 86, 87, 88, 83, 84};
  harness.Step(1);  // frame 2: the first update
  for (float offset : expected) {
    // Eight frames per check, one bob step each.
    harness.Step(8);
    float drawnY = 0.0f;
    for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
      // The last prompt drawn in the frame gives the position.
      if (draw.kind == headless::DrawKind::Text && draw.text == "Press any button.") drawnY = draw.y;
    }
    EXPECT_FLOAT_EQ(drawnY, 360.0f + offset);
  }
}

}  // namespace
}  // namespace battle_testing
