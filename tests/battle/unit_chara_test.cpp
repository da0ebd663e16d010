// The fighter base on the battle's player: the SP economy at the fixed
// clock, the arithmetic of "@@SetFloat", "@@SetInt", the return to the idle
// row, the after-hit blink and the move phase.
#include "battle/unit_chara.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <string>

#include "battle/chara_draw.h"
#include "tests/battle/fighter_fixture.h"

namespace {

using battle_testing::FighterTest;

// Takes each case's name field as the test suffix, so every name in one instantiation must be
// unique and made only of letters, digits and underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// One row of the UseSP table: the starting SP and overheat flag, the cost, whether the call should
// pay, and the SP, flag and regeneration interval expected afterwards.
struct PaymentCase {
  const char* name;
  float nowSP;
  int overheated;
  float cost;
  bool paid;
  float nowSPAfter;
  int overheatedAfter;
  float intervalAfter;  // "SPRegenerateTim"
};
// Makes gtest print only the case name on a failure, not the struct's raw bytes.
void PrintTo(const PaymentCase& c, std::ostream* out) { *out << c.name; }

class PaymentTest : public FighterTest, public ::testing::WithParamInterface<PaymentCase> {};

// The regeneration count starts at 0.3 so a paid call shows up resetting it to 0, while a refused
// call leaves it at 0.3.
TEST_P(PaymentTest, PaysOrRefusesAndSetsTheRegenerationInterval) {
  const PaymentCase& c = GetParam();
  player->SetFloat("NowSP", c.nowSP);
  player->SetInt("SPOverHeat", c.overheated);
  player->SetFloat("SPRegenerateCnt", 0.3f);
  EXPECT_EQ(player->UseSP(c.cost), c.paid);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), c.nowSPAfter);
  EXPECT_EQ(player->GetInt("SPOverHeat"), c.overheatedAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegenerateTim"), c.intervalAfter);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegenerateCnt"), c.paid ? 0.0f : 0.3f);
}

// A normal payment sets a 0.5 s pause. A payment that empties the gauge, whether exact (15 − 15)
// or short (10 against 15, floored at 0), still pays, sets the overheat flag and drops the
// interval to 0.001. A zero cost and an overheated gauge are both refused, and those cases expect
// the interval at 0.1.
INSTANTIATE_TEST_SUITE_P(
    UseSP, PaymentTest,
    ::testing::Values(PaymentCase{"NormalPaymentPauses", 100, 0, 15, true, 85, 0, 0.5f},
                      PaymentCase{"ExactRemainderOverheats", 15, 0, 15, true, 0, 1, 0.001f},
                      PaymentCase{"LastSPStillPays", 10, 0, 15, true, 0, 1, 0.001f},
                      PaymentCase{"ZeroCostIsRefused", 50, 0, 0, false, 50, 0, 0.1f},
                      PaymentCase{"OverheatedIsRefused", 50, 1, 10, false, 50, 1, 0.1f}),
    CaseName<PaymentCase>);

// One row of the AddSP table: the starting SP and overheat flag, the amount added, and the SP and
// flag expected afterwards.
struct GainCase {
  const char* name;
  float nowSP;
  int overheated;
  float amount;
  float nowSPAfter;
  int overheatedAfter;
};
void PrintTo(const GainCase& c, std::ostream* out) { *out << c.name; }

class GainTest : public FighterTest, public ::testing::WithParamInterface<GainCase> {};

// The interval starts at 0.001, the overheat value, so ending an overheat shows up as a reset to
// 0.1, while any other gain leaves it at 0.001.
TEST_P(GainTest, AddsUpToTheMaximumAndEndsAnOverheatPastHalf) {
  const GainCase& c = GetParam();
  player->SetFloat("NowSP", c.nowSP);
  player->SetInt("SPOverHeat", c.overheated);
  player->SetFloat("SPRegenerateTim", 0.001f);
  player->AddSP(c.amount);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), c.nowSPAfter);
  EXPECT_EQ(player->GetInt("SPOverHeat"), c.overheatedAfter);
  const bool ended = c.overheated && !c.overheatedAfter;
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegenerateTim"), ended ? 0.1f : 0.001f);
}

// 95 + 10 stops at the maximum of 100, and 3 − 10 goes to −7 with no floor. An overheat ends only
// above half: 50 + 1 = 51 ends it, 49 + 1 = 50 does not. An amount of 0 leaves the overheat on
// even at 80.
INSTANTIATE_TEST_SUITE_P(
    AddSP, GainTest,
    ::testing::Values(GainCase{"StopsAtTheMaximum", 95, 0, 10, 100, 0},
                      GainCase{"NegativeLowersWithoutAFloor", 3, 0, -10, -7, 0},
                      GainCase{"PastHalfEndsTheOverheat", 50, 1, 1, 51, 0},
                      GainCase{"ReachingHalfDoesNot", 49, 1, 1, 50, 1},
                      GainCase{"ZeroDoesNothingEvenAboveHalf", 80, 1, 0, 80, 1}),
    CaseName<GainCase>);

// Each Step is 1/64 s. Frame 32 reaches 0.5 s exactly, which is not past the pause. Frame 33
// (≈0.516 s) adds 1 and sets the interval to 0.1. From then on, 6 frames (≈0.094 s) are short and
// the 7th (≈0.109 s) ticks.
TEST_F(FighterTest, RegenerationWaitsHalfASecondAfterAPaymentThenTicksEveryTenth) {
  player->UseSP(15.0f);
  harness.Step(32);  // 0.5 s exactly: not yet past the pause
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 85.0f);
  harness.Step();
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 86.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegenerateTim"), 0.1f);
  harness.Step(6);  // 6/64 s is not past 0.1 s
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 86.0f);
  harness.Step();
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 87.0f);
}

// Paying the whole 15 empties the gauge and sets the 0.001 s interval, so each frame adds 1 SP,
// and further payments are refused. After 50 frames the gauge is at 50, which is not past half.
// Frame 51 reaches 51, clears the flag and restores the 7-frame tick.
TEST_F(FighterTest, AnOverheatTicksEveryFrameUntilPastHalfTheGauge) {
  player->SetFloat("NowSP", 15.0f);
  player->UseSP(15.0f);
  EXPECT_FALSE(player->UseSP(5.0f));
  harness.Step(50);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 50.0f);
  EXPECT_EQ(player->GetInt("SPOverHeat"), 1);
  harness.Step();
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 51.0f);
  EXPECT_EQ(player->GetInt("SPOverHeat"), 0);
  harness.Step(7);  // the normal interval again
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 52.0f);
}

// MoveStep records the start X and the duration, and a second call is ignored while one is
// running. After 10 frames (≈0.156 s > 0.15 s), moveTime restarts at 0 for the settling phase, and
// 10 more frames end the move. The regeneration count stays at 0 on the frame the move ends, so
// the first SP arrives 7 frames later.
TEST_F(FighterTest, AMoveLastsTwoDurationsAndHoldsRegenerationMeanwhile) {
  player->SetFloat("NowSP", 50.0f);
  player->SetFloat("SPRegenerateTim", 0.1f);
  player->SetFloat("CharaPosX", 123.0f);
  player->MoveStep(0.15f);
  EXPECT_FLOAT_EQ(player->GetFloat("StartPos_X"), 123.0f);
  EXPECT_FLOAT_EQ(player->GetFloat("moveDuration"), 0.15f);
  player->MoveStep(0.5f);  // one is running: ignored
  EXPECT_FLOAT_EQ(player->GetFloat("moveDuration"), 0.15f);
  harness.Step(10);  // 10/64 s passes 0.15 s: the settling phase, from 0 again
  EXPECT_FLOAT_EQ(player->GetFloat("moveTime"), 0.0f);
  harness.Step(10);  // done; this frame's regeneration still saw the move
  EXPECT_FLOAT_EQ(player->GetFloat("SPRegenerateCnt"), 0.0f);
  harness.Step(7);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 51.0f);
}

// One SetFloatCommand case: the "name,operation,number" argument, the value it targets with its
// starting and expected figures, the expected stdout, and the expected on-screen text after one
// frame.
struct AffectCase {
  const char* name;
  const char* argument;  // of "@@SetFloat"
  const char* value;     // the name it changes
  float before;
  float after;
  const char* printed;
  const char* said = "";  // on screen: the refusal of a hit-point value
};
void PrintTo(const AffectCase& c, std::ostream* out) { *out << c.name; }

class AffectTest : public FighterTest, public ::testing::WithParamInterface<AffectCase> {};

// Stdout is captured around the command to catch the unknown-operation message. The refusal
// message is checked only after one Step, because it reaches the debug text then.
TEST_P(AffectTest, SetFloatAppliesTheOperation) {
  const AffectCase& c = GetParam();
  player->SetFloat(c.value, c.before);
  ::testing::internal::CaptureStdout();
  player->SetFloatCommand(c.argument);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
  EXPECT_FLOAT_EQ(player->GetFloat(c.value), c.after);
  harness.Step();
  EXPECT_EQ(harness.DebugText(), c.said);
}

// Set is uncapped. Add on NowHP and NowMP stops at their maximum of 100, and Sub floors at 0.
// Division by 0 keeps the value. Operation names are case-sensitive, and even an unknown one
// clamps a negative to 0. Text and nan parse as 0 for NowSP. For NowHP, HP and MaxHP, a nan or
// infinite result is refused with a message and the old value kept. 1e39 and 50 ÷ 1e-45 overflow
// to inf. MaxHP − inf gives −inf and is refused. Other values keep inf.
INSTANTIATE_TEST_SUITE_P(
    AffectF, AffectTest,
    ::testing::Values(AffectCase{"SetIsNotCapped", "NowHP,Set,500", "NowHP", 50, 500, ""},
                      AffectCase{"AddStopsAtMaxHP", "NowHP,Add,500", "NowHP", 50, 100, ""},
                      AffectCase{"AddStopsAtMaxMP", "NowMP,Add,500", "NowMP", 0, 100, ""},
                      AffectCase{"AddElsewhereIsNotCapped", "NowSP,Add,500", "NowSP", 50, 550, ""},
                      AffectCase{"Sub", "NowSP,Sub,20", "NowSP", 50, 30, ""},
                      AffectCase{"SubPastZeroStoresZero", "NowSP,Sub,80", "NowSP", 50, 0, ""},
                      AffectCase{"Mul", "GuardCst,Mul,2.5", "GuardCst", 10, 25, ""},
                      AffectCase{"Div", "GuardCst,Div,4", "GuardCst", 10, 2.5f, ""},
                      AffectCase{"DivByZeroKeeps", "GuardCst,Div,0", "GuardCst", 10, 10, ""},
                      AffectCase{"LowerCaseIsUnknown", "NowSP,add,5", "NowSP", 50, 50,
                                 "AffectF: Unknown operation 'add'\n"},
                      AffectCase{"UnknownStillClampsANegative", "NowSP,add,5", "NowSP", -7, 0,
                                 "AffectF: Unknown operation 'add'\n"},
                      AffectCase{"NotANumberReadsZero", "NowSP,Set,lots", "NowSP", 50, 0, ""},
                      AffectCase{"NanIsNotANumber", "NowSP,Set,nan", "NowSP", 50, 0, ""},
                      AffectCase{"NanHitPointsAreRefused", "NowHP,Set,nan", "NowHP", 50, 50, "",
                                 "player: NowHP を Set nan で nan にはできません、50 のままです\n"},
                      AffectCase{"NanFromInfinityTimesZeroIsRefused", "NowHP,Mul,inf", "NowHP", 0,
                                 0, "",
                                 "player: NowHP を Mul inf で nan にはできません、0 のままです\n"},
                      AffectCase{"InfiniteSetIsRefused", "HP,Set,inf", "HP", 100, 100, "",
                                 "player: HP を Set inf で inf にはできません、100 のままです\n"},
                      AffectCase{"InfiniteProductIsRefused", "NowHP,Mul,1e39", "NowHP", 50, 50, "",
                                 "player: NowHP を Mul inf で inf にはできません、50 のままです\n"},
                      AffectCase{"QuotientPastTheFloatRangeIsRefused", "NowHP,Div,1e-45", "NowHP",
                                 50, 50, "",
                                 "player: NowHP を Div 1.4013e-45 で inf にはできません、50 のままで"
                                 "す\n"},
                      AffectCase{"SubOfMinusInfinityIsRefused", "NowHP,Sub,-inf", "NowHP", 50, 50,
                                 "",
                                 "player: NowHP を Sub -inf で inf にはできません、50 のままです\n"},
                      AffectCase{"SubOfInfinityFloorsAtZero", "NowHP,Sub,inf", "NowHP", 50, 0, ""},
                      AffectCase{"SubPastTheFloatRangeFloorsAtZero", "NowHP,Sub,1e39", "NowHP", 50,
                                 0, ""},
                      AffectCase{"AddOfInfinityStopsAtMaxHP", "NowHP,Add,inf", "NowHP", 50, 100,
                                 ""},
                      AffectCase{"AddOfInfinityStopsAtMaxMP", "NowMP,Add,inf", "NowMP", 0, 100, ""},
                      AffectCase{"InfiniteMaximumIsRefused", "MaxHP,Add,inf", "MaxHP", 100, 100, "",
                                 "player: MaxHP を Add inf で inf にはできません、100 のままです\n"},
                      AffectCase{"MaximumFlooredToZeroIsRefused", "MaxHP,Sub,inf", "MaxHP", 100,
                                 100, "",
                                 "player: MaxHP を Sub inf で -inf にはできません、100 のままです\n"},
                      AffectCase{"InfinityElsewhereIsKept", "NowSP,Set,inf", "NowSP", 50,
                                 std::numeric_limits<float>::infinity(), ""}),
    CaseName<AffectCase>);

// The fighter's references to its own cells, opened up for the test.
class OpenFighter : public UnitChara {
 public:
  using UnitChara::UnitChara;
  using UnitChara::FloatRef;
  using UnitChara::IntRef;
};

// A registered name gives its cell; any other stops a debug build, and a
// release build gets a scratch cell reading -999 that no write keeps.
TEST_F(FighterTest, CellReferencesCheckWhatTheyFind) {
  // The threadsafe style re-executes the test binary for each death check instead of forking the
  // running process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A separate fighter built on the harness's game and battle, so its protected cell references
  // can be reached through OpenFighter.
  OpenFighter fighter(&harness.game(), &battle());
  // A write through the int reference reaches the same cell that IsDead reads.
  fighter.IntRef("Dead") = 1;
  EXPECT_TRUE(fighter.IsDead());
  fighter.FloatRef("NowSP") = 12.5f;
  EXPECT_EQ(fighter.GetFloat("NowSP"), 12.5f);
  // A debug build must stop with a message naming the missing int. In a release build the block
  // runs instead, and reading back right after writing 7 still gives −999.
  EXPECT_DEBUG_DEATH(
      {
        fighter.IntRef("Typo") = 7;
        EXPECT_EQ(fighter.IntRef("Typo"), -999);
      },
      "int named value \"Typo\"");
  EXPECT_DEBUG_DEATH(
      {
        fighter.FloatRef("Typo") = 7.0f;
        EXPECT_EQ(fighter.FloatRef("Typo"), -999.0f);
      },
      "float named value \"Typo\"");
}

// Set on a name that is not registered adds no cell. kMayBeAbsent returns null instead of taking
// the debug stop.
TEST_F(FighterTest, SetFloatOnAnAbsentNameCreatesNothing) {
  player->SetFloatCommand("Nothing,Set,5");
  EXPECT_EQ(player->GetFloatPtr("Nothing", Lookup::kMayBeAbsent), nullptr);
}

// SetIntCommand takes "name,value". A negative is stored unclamped, an absent name is skipped (a
// kMayBeAbsent read gives −999), and a number past the int range saturates to INT_MAX.
TEST_F(FighterTest, SetIntStoresWithoutClampAndIgnoresAbsentNames) {
  player->SetIntCommand("AttackStep,-4");
  EXPECT_EQ(player->GetInt("AttackStep"), -4);
  player->SetIntCommand("Nothing,5");
  EXPECT_EQ(player->GetInt("Nothing", Lookup::kMayBeAbsent), -999);
  player->SetIntCommand("AttackStep,99999999999");  // saturates
  EXPECT_EQ(player->GetInt("AttackStep"), INT_MAX);
}

// One ResetAnimation case: the starting row and frame, and whether the call should return them to
// the idle row.
struct AnimationCase {
  const char* name;
  int row;    // "ImgNumY"
  int frame;  // "ImgNum"
  bool toIdle;
};
void PrintTo(const AnimationCase& c, std::ostream* out) { *out << c.name; }

class ResetAnimationTest : public FighterTest,
                           public ::testing::WithParamInterface<AnimationCase> {};

// ImgCnt starts at 0.1 and frameTime at 0.12, so a return to idle shows up as ImgCnt reset to 0
// and frameTime set to 0.24.
TEST_P(ResetAnimationTest, ReturnsToIdleOnlyFromTheLastColumn) {
  const AnimationCase& c = GetParam();
  player->SetInt("ImgNumY", c.row);
  player->SetInt("ImgNum", c.frame);
  player->SetFloat("ImgCnt", 0.1f);
  player->charaDraw->frameTime = 0.12f;
  player->ResetAnimation();
  EXPECT_EQ(player->GetInt("ImgNumY"), c.toIdle ? 0 : c.row);
  EXPECT_EQ(player->GetInt("ImgNum"), c.toIdle ? 0 : c.frame);
  EXPECT_FLOAT_EQ(player->GetFloat("ImgCnt"), c.toIdle ? 0.0f : 0.1f);
  EXPECT_FLOAT_EQ(player->charaDraw->frameTime, c.toIdle ? 0.24f : 0.12f);
}

// The cases fit a last column of 4 × row + 3 taken in 32 bits, checked only for positive rows: row
// 2 ends at 11 and row 3 at 15. Row 2^30 wraps 4 × row to 0, so frame 3 returns and frame 7 stays.
// Rows 0, −1 and INT_MIN stay even at frame 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResetAnimationTest,
    ::testing::Values(AnimationCase{"AttackColumnTwoStays", 2, 10, false},
                      AnimationCase{"AttackLastColumnReturns", 2, 11, true},
                      AnimationCase{"GuardLastColumnReturns", 3, 15, true},
                      AnimationCase{"IdleRowStays", 0, 3, false},
                      AnimationCase{"NegativeRowStays", -1, 3, false},
                      AnimationCase{"MostNegativeRowStays", INT_MIN, 3, false},
                      AnimationCase{"RowWhoseProductWrapsIn32BitsStays", 1073741824, 7, false},
                      AnimationCase{"RowWhoseProductWrapsIn32BitsReturnsAt3", 1073741824, 3, true},
                      AnimationCase{"LargestRowStays", INT_MAX, INT_MAX, false}),
    CaseName<AnimationCase>);

// The blink flips after 0.12 s: 7 frames (≈0.109 s) are short and the 8th (0.125 s) flips it. The
// after-hit state lasts past 0.2 s counted from the hit: at 12 frames (0.1875 s) it holds, and at
// 13 (≈0.203 s) it ends visible with the blink count cleared.
TEST_F(FighterTest, AHitBlinksInTurnsAndEndsVisible) {
  player->SetInt("DmgReceive", 1);
  harness.Step(7);  // 7/64 s is not past 0.12 s
  EXPECT_EQ(player->GetInt("BlinkState"), 0);
  harness.Step();
  EXPECT_EQ(player->GetInt("BlinkState"), 1);
  harness.Step(4);  // 12/64 s: still in the after-hit state
  EXPECT_EQ(player->GetInt("BlinkState"), 1);
  EXPECT_EQ(player->GetInt("DmgReceive"), 1);
  harness.Step();  // 13/64 s passes 0.2 s
  EXPECT_EQ(player->GetInt("BlinkState"), 0);
  EXPECT_EQ(player->GetInt("DmgReceive"), 0);
  EXPECT_FLOAT_EQ(player->GetFloat("BlinkingCnt"), 0.0f);
}

// 64 frames reach 1.0 s exactly, which is not past, so the state holds. Frame 65 ends it and puts
// the after-hit time back to 0.2.
TEST_F(FighterTest, ALongerAfterHitTimeHoldsForOneStateOnly) {
  player->SetInt("DmgReceive", 1);
  player->SetFloat("DmgReceiveReturnTim", 1.0f);
  harness.Step(64);
  EXPECT_EQ(player->GetInt("DmgReceive"), 1);
  harness.Step();
  EXPECT_EQ(player->GetInt("DmgReceive"), 0);
  EXPECT_FLOAT_EQ(player->GetFloat("DmgReceiveReturnTim"), 0.2f);
}

}  // namespace
