// The power-up shop: its prices in single precision, and the shop on a
// running battle: choosing, buying, refusing and closing.
#include "progress/power_up.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/text_sprite_component.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/battle/battle_screen_fixture.h"

namespace battle_testing {
namespace {

// level is the total of levels across all rows, held as 64 bits so that the largest totals can be
// tried. price is the gem count expected.
struct PriceCase {
  int64_t level;
  int price;
};
void PrintTo(const PriceCase& c, std::ostream* out) { *out << "level " << c.level; }

class PowerUpPriceTest : public ::testing::TestWithParam<PriceCase> {};

// Compared exactly, so any change in the precision of the calculation shows up in the later cases.
TEST_P(PowerUpPriceTest, GrowsWithTheLevelsBoughtOverall) {
  EXPECT_EQ(PowerUpPrice(GetParam().level), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PowerUpPriceTest,
    ::testing::Values(PriceCase{-5, 0}, PriceCase{0, 0}, PriceCase{1, 4}, PriceCase{2, 9},
                      PriceCase{3, 13}, PriceCase{4, 18}, PriceCase{5, 24}, PriceCase{6, 29},
                      PriceCase{7, 31}, PriceCase{8, 32}, PriceCase{9, 35}, PriceCase{10, 37},
                      PriceCase{12, 44}, PriceCase{15, 61}, PriceCase{20, 120}, PriceCase{25, 283},
                      PriceCase{30, 797}, PriceCase{42, 18813},
                      // From here on a double calculation gives 25530, 257108, 11553055.
                      PriceCase{43, 25529}, PriceCase{50, 257103}, PriceCase{60, 11552750},
                      // No longer an int: the price stops at its limit.
                      PriceCase{72, INT_MAX}, PriceCase{INT64_MAX, INT_MAX}),
    [](const ::testing::TestParamInfo<PriceCase>& info) {
      // A minus sign is not allowed in googletest test names, so negative levels get a word
      // instead.
      return info.param.level < 0 ? std::string("Negative") : "Level" + std::to_string(info.param.level);
    });

// The player's value names for the seven shop rows, in row order.
constexpr const char* kLevels[] = {"Add_HP",  "Add_MP",         "Add_SP",        "Add_ATK",
                                   "Add_MGC", "Add_HealingCnt", "Add_HealingPow"};

// Rows 0 to 6 are texts 2 to 8.
constexpr int kRowText = 2;
// Text indices of the gems-held and gems-needed lines, which follow the seven row texts 2 to 8.
constexpr int kGemsHeld = 9;
constexpr int kGemsNeeded = 10;

class PowerUpTest : public BattleScreenTest {
 protected:
  // Opens the shop with these gems (frames 1 and 2); the script waits after
  // it, and its closing steps past the line after the wait.
  void Open(int gems, const std::vector<Chord>& presses = {}) {
    // The shop draws this image as its row arrow, so it is written before the battle starts.
    harness.tree().WritePng("trial/img/other/nexticon.png", 8, 8);
    // The first line sets HaveEXP to the gems wanted, before the shop opens and reads it.
    StartBattle({"@@SetNum:int,HaveEXP," + std::to_string(gems) + ",=", "@@PowerUp",
                 "@@waite:menu", "@@print:passed over", "@@print:after", "@@waite:menu"},
                presses);
  }
  // Null while no shop is open, as after it closes.
  PowerUp* shop() { return Find<PowerUp>(); }
  std::string Text(int index) { return shop()->text(index)->text(); }
  // The story's message window, where the shop shows each row's description and the text after a
  // purchase.
  std::string Message() { return harness.game().story->messageWindow().text; }
};

TEST_F(PowerUpTest, OpensOnTheFirstRowWithTheGemsHeld) {
  Open(40);
  harness.Step(kFirstPress);
  ASSERT_NE(shop(), nullptr);
  EXPECT_EQ(Text(0), "パワーアップ");
  EXPECT_EQ(Text(1), "↑↓ 項目選択　←→ 数指定　Ｂ 決定　Ａ 戻る");
  EXPECT_EQ(Text(kRowText), "ＨＰＵＰ　　 00  00/10");
  EXPECT_EQ(Text(kRowText + 6), "回復力ＵＰ　 00  00/05");
  EXPECT_EQ(Text(kGemsHeld), "所持ジェミ 00040");
  EXPECT_EQ(Text(kGemsNeeded), "必要ジェミ 00004");
  EXPECT_EQ(Text(11), "");
  // The arrow points at the first row, turned three quarters.
  bool arrowShown = false;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    if (draw.kind == headless::DrawKind::Image &&
        draw.handle == harness.game().imageCache.at("trial/img/other/nexticon.png")) {
      // draw.angle is a double, so the float angle is widened before comparing, to match exactly.
      arrowShown = draw.x == 349.0f && draw.y == 239.0f && draw.scale == 2.0 &&
                   draw.angle == static_cast<double>(4.712389f);
    }
  }
  EXPECT_TRUE(arrowShown);
  EXPECT_EQ(battle().GetInt("GameState"), 0);  // the shop leaves it alone
  EXPECT_EQ(harness.state(), kStoryMenu);      // the script's own wait
}

// Totals 1, 2 and 3 cost 4, 9 and 13 gems. That is 26 in all, which leaves 14 of 40. The fourth
// level would cost 18, more than 14, so it is shown in red and refused.
TEST_F(PowerUpTest, FortyGemsBuyThreeLevelsAndNotAFourth) {
  Open(40, {{kPadRight}, {kPadRight}, {kPadRight}, {kPadRight}, {kPadB}});
  harness.Step(kFirstPress + 3 * kPressGap);
  EXPECT_EQ(shop()->pendingCount(0), 3);
  EXPECT_EQ(shop()->gemsLeft(), 40 - 4 - 9 - 13);
  EXPECT_EQ(Text(kRowText), "ＨＰＵＰ　　 03  00/10");
  EXPECT_EQ(Text(kGemsHeld), "所持ジェミ 00014");
  EXPECT_EQ(Text(kGemsNeeded), "必要ジェミ 00018");
  EXPECT_EQ(shop()->text(kGemsNeeded)->colour, PackColor(190, 20, 10));
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>(3, "CursorMove.ogg"));

  harness.Step(kPressGap);
  EXPECT_EQ(shop()->pendingCount(0), 3);
  EXPECT_EQ(Count("Cancel.ogg"), 1);
  EXPECT_EQ(battle().player->GetInt("Add_HP"), 0);  // nothing bought yet

  harness.Step(kPressGap);
  EXPECT_EQ(battle().player->GetInt("Add_HP"), 3);
  EXPECT_EQ(battle().GetInt("HaveEXP"), 14);
  EXPECT_EQ(shop()->heldGems(), 14);
  EXPECT_EQ(shop()->pendingCount(0), 0);
  EXPECT_EQ(Text(kRowText), "ＨＰＵＰ　　 00  03/10");
  EXPECT_EQ(Count("finish.ogg"), 1);
  EXPECT_EQ(Message(), "彷徨いし魂のかけらは、新たな光となりてあなたの力とならん。");
}

// A level chosen on the ATK row also raises the price of the next one. From 100 gems, 4 are
// reserved, which leaves 96, and the next level costs 9. That is within reach, so it is shown in
// grey.
TEST_F(PowerUpTest, ALevelOfAnyRowRaisesTheNextPrice) {
  Open(100, {{kPadDown}, {kPadDown}, {kPadDown}, {kPadRight}, {kPadLeft}, {kPadLeft}});
  harness.Step(kFirstPress + 4 * kPressGap);
  EXPECT_EQ(shop()->pendingCount(3), 1);
  EXPECT_EQ(Text(kGemsHeld), "所持ジェミ 00096");
  EXPECT_EQ(Text(kGemsNeeded), "必要ジェミ 00009");
  EXPECT_EQ(shop()->text(kGemsNeeded)->colour, PackColor(200, 200, 200));
  harness.Step(kPressGap);
  EXPECT_EQ(Text(kGemsHeld), "所持ジェミ 00100");
  harness.Step(kPressGap);  // nothing left to take back: no sound
  // Three Downs, one Right and one Left make 5. The second Left made no sound.
  EXPECT_EQ(Count("CursorMove.ogg"), 5);
}

// Rows sit 30 pixels apart: Up from row 0 wraps to row 6, at 239 + 6 × 30 = 419.
TEST_F(PowerUpTest, CursorWrapsAndShowsEachRowsDescription) {
  Open(0, {{kPadUp}, {kPadDown}});
  harness.Step(kFirstPress + kPressGap);
  EXPECT_EQ(shop()->row(), 6);
  EXPECT_EQ(shop()->y, 239.0f + 180.0f);
  EXPECT_EQ(Message(), "回復する量が上昇します。");
  harness.Step(kPressGap);
  EXPECT_EQ(shop()->row(), 0);
  EXPECT_EQ(shop()->y, 239.0f);
  EXPECT_EQ(Message(), "ＨＰが上昇します");
  EXPECT_EQ(Count("CursorMove.ogg"), 2);
}

// A level of 12 is over the HP row's limit of 10, and 5 meets the limit of 5 on the healing-count
// row, so Right adds nothing on either.
TEST_F(PowerUpTest, RowsAtOrPastTheirLimitTakeNoMore) {
  Open(1000, {{kPadRight}, {kPadUp}, {kPadUp}, {kPadRight}});
  battle().player->SetInt("Add_HP", 12);  // only a damaged save holds this
  battle().player->SetInt("Add_HealingCnt", 5);
  harness.Step(kFirstPress + kPressGap);
  EXPECT_EQ(shop()->pendingCount(0), 0);
  EXPECT_EQ(Text(kRowText), "ＨＰＵＰ　　 00  12/10");
  harness.Step(3 * kPressGap);
  EXPECT_EQ(shop()->row(), 5);
  EXPECT_EQ(shop()->pendingCount(5), 0);
  EXPECT_EQ(Text(kRowText + 5), "回復回数ＵＰ 00  05/05");
}

TEST_F(PowerUpTest, AbsurdLevelsNeitherOverflowNorHang) {
  Open(1000, {{kPadRight}, {kPadB}});
  for (const char* name : kLevels) battle().player->SetInt(name, INT_MAX);
  harness.Step(kFirstPress);
  // Seven levels of INT_MAX are summed in 64 bits, so the total does not wrap.
  EXPECT_EQ(shop()->TotalLevels(), 7LL * INT_MAX);
  EXPECT_EQ(Text(kGemsNeeded), "必要ジェミ 2147483647");
  harness.Step(2 * kPressGap);
  EXPECT_EQ(shop()->pendingCount(0), 0);
  EXPECT_EQ(Count("Cancel.ogg"), 2);  // no room, then nothing to buy
  EXPECT_EQ(battle().player->GetInt("Add_HP"), INT_MAX);
  for (const char* name : kLevels) battle().player->SetInt(name, -INT_MAX);
  EXPECT_EQ(shop()->TotalLevels(), -7LL * INT_MAX);
}

// GameState is set to 4 here to show that closing resets it to 0.
TEST_F(PowerUpTest, AClosesReleasesTheScriptAndStepsPastItsWait) {
  Open(40, {{kPadRight}, {kPadA}});
  harness.Step(kFirstPress + kPressGap);
  battle().SetInt("GameState", 4);
  harness.Step(kPressGap);
  EXPECT_EQ(shop(), nullptr);
  EXPECT_EQ(battle().GetInt("GameState"), 0);
  EXPECT_EQ(EffectsAfter(1), std::vector<std::string>{"Decision.ogg"});
  EXPECT_EQ(harness.DebugText(), "after\n");
  // Levels chosen and not bought are dropped.
  EXPECT_EQ(battle().GetInt("HaveEXP"), 40);
  EXPECT_EQ(battle().player->GetInt("Add_HP"), 0);
}

// With A and B in the same frame, the purchase happens before the close. Only 4 gems go, for one
// level.
TEST_F(PowerUpTest, AAndBInOneFrameBuyThenClose) {
  Open(40, {{kPadRight}, {kPadA, kPadB}});
  harness.Step(kFirstPress + 2 * kPressGap);
  EXPECT_EQ(shop(), nullptr);
  EXPECT_EQ(battle().player->GetInt("Add_HP"), 1);
  EXPECT_EQ(battle().GetInt("HaveEXP"), 36);
  EXPECT_EQ(EffectsAfter(1), (std::vector<std::string>{"finish.ogg", "Decision.ogg"}));
}

TEST_F(PowerUpTest, TheBattleEndingUnderTheShopClosesItUntouched) {
  harness.WriteScript("trial/script/next.txt", {"@@label:back", "@@print:story", "@@waite:menu"});
  harness.tree().WritePng("trial/img/other/nexticon.png", 8, 8);
  // No wait line: the flow runs on and ends the battle while the shop is open.
  StartBattle({"@@PowerUp", "@@end:trial/script/next.txt,back"}, {{kPadRight}, {kPadB}, {kPadA}});
  harness.Step(2);
  EXPECT_FALSE(game().subGame);
  EXPECT_EQ(shop(), nullptr);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"Decision.ogg"});
  harness.Step(3 * kPressGap);
  EXPECT_EQ(harness.DebugText(), "story\n");
  EXPECT_EQ(harness.state(), kStoryMenu);
}

}  // namespace
}  // namespace battle_testing
