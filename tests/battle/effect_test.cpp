// Sheet animations on the real game stepped headless: which cell of the
// sheet each frame draws, at the fixed clock of 64 frames a second.
#include "battle/effect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/battle/headless_draws.h"
#include "platform/kit.h"
#include "tests/support/game_harness.h"

namespace {

using testing_support::GameHarness;

class SheetEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.WriteScript("trial/script/firstreade.txt", {"@@waite:menu"});
    harness.Start();
  }

  // A sheet of `columns` x `rows` whole cells plus `margin` pixels on each
  // side, and a living effect showing it.
  Effect* MakeEffect(const std::string& name, int columns, int rows, int margin = 0) {
    harness.tree().WritePng("trial/img/effect/" + name + ".png", columns * 640 + margin,
                            rows * 640 + margin);
    return new Effect(&harness.game(), name.c_str());
  }

  // The sheet cell each of the next `frames` frames drew, -1 for none.
  std::vector<int> StepAndWatch(int frames, int columns) {
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
      harness.Step();
      shown.push_back(battle_testing::ShownCell(harness.LastFrame(), columns));
    }
    return shown;
  }

  GameHarness harness;
};

TEST_F(SheetEffectTest, WholeCellsMakeTheFramesAndAMarginIsIgnored) {
  Effect* effect = MakeEffect("wide", 4, 3, 639);
  EXPECT_EQ(effect->frameCount(), 12);
  EXPECT_EQ(effect->x, 640.0f);
  EXPECT_EQ(effect->y, 360.0f);
  // Until its first step it shows frame 0, the sheet's top-left cell.
  harness.game().Draw();
  EXPECT_EQ(battle_testing::ShownCell(headless::Frames().back(), 4), 0);
}

TEST_F(SheetEffectTest, LoopsThroughTheSheetOneStepAFrame) {
  MakeEffect("square", 2, 2);
  // 1/64 s passes the 0.01 s frame time every frame.
  EXPECT_EQ(StepAndWatch(6, 2), (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

TEST_F(SheetEffectTest, LongerFrameTimeStepsWhenFirstExceededAndDropsTheExcess) {
  Effect* effect = MakeEffect("square", 2, 2);
  effect->SetFrameTime(0.05f);
  // 3/64 s is not past 0.05 s, 4/64 s is; the count then starts again.
  EXPECT_EQ(StepAndWatch(9, 2), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2}));
}

TEST_F(SheetEffectTest, RangeBouncesBetweenItsEnds) {
  Effect* effect = MakeEffect("sixteen", 4, 4);
  effect->SetFrameRange(3, 12);
  const std::vector<int> shown = StepAndWatch(20, 4);
  EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3,
                                     4, 5}));
}

TEST_F(SheetEffectTest, HiddenEffectKeepsItsFrameAndDirection) {
  Effect* effect = MakeEffect("sixteen", 4, 4);
  effect->SetFrameRange(3, 12);
  StepAndWatch(10, 4);  // up to 12 and back to 11
  effect->visible = 0;
  EXPECT_EQ(StepAndWatch(5, 4), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(effect->currentFrame(), 11);
  effect->visible = 1;
  EXPECT_EQ(StepAndWatch(3, 4), (std::vector<int>{10, 9, 8}));
}

TEST_F(SheetEffectTest, NewSheetKeepsFrameAndDirectionAndShowsTheLowFrame) {
  Effect* effect = MakeEffect("sixteen", 4, 4);
  effect->SetFrameRange(3, 12);
  StepAndWatch(10, 4);  // at 11, stepping backward
  const headless::DrawRecord oldFrame =
      battle_testing::OfKind(harness.LastFrame(), headless::DrawKind::Image).at(0);
  harness.tree().WritePng("trial/img/effect/other.png", 4 * 640, 4 * 640);
  // As the enemy swaps a mark's sheet: load, then a new frame time.
  effect->LoadSheet("other");
  effect->SetFrameTime(0.05f);
  EXPECT_EQ(effect->currentFrame(), 11);
  // The old sheet's frames are given back, so swaps do not pile up.
  EXPECT_EQ(GetImageSize(oldFrame.handle, nullptr, nullptr), -1);
  EXPECT_EQ(StepAndWatch(8, 4), (std::vector<int>{3, 3, 3, 10, 10, 10, 10, 9}));
  EXPECT_NE(battle_testing::OfKind(harness.LastFrame(), headless::DrawKind::Image).at(0).image.sheet,
            oldFrame.image.sheet);
}

// A mark swaps sheets in the fight: the sheet shown and the kept ones are
// not read again, any other is cut anew and given back at the next swap.
TEST_F(SheetEffectTest, ShownAndKeptSheetsShowAgainWithoutTheirFiles) {
  Effect* effect = MakeEffect("sixteen", 4, 4);
  harness.tree().WritePng("trial/img/effect/kept.png", 2 * 640, 640);
  effect->KeepSheet("kept");
  for (const char* name : {"sixteen", "kept"}) {
    std::filesystem::remove(harness.tree().root() + "/trial/img/effect/" + name + ".png");
  }
  effect->LoadSheet("sixteen");
  EXPECT_EQ(effect->frameCount(), 16);
  effect->LoadSheet("kept");
  EXPECT_EQ(effect->frameCount(), 2);
  harness.Step();
  EXPECT_EQ(battle_testing::ShownCell(harness.LastFrame(), 2), 1);
  // Given back at the swap and cut again: the game's image cache still holds
  // the decoded picture, which the kit shares with the new tiles.
  effect->LoadSheet("sixteen");
  EXPECT_EQ(effect->frameCount(), 16);
  effect->LoadSheet("kept");
  EXPECT_EQ(effect->frameCount(), 2);
}

struct BadSheet {
  const char* name;
  int width, height;  // 0: no file at all
  int frames;
};

void PrintTo(const BadSheet& sheet, std::ostream* out) { *out << sheet.name; }

class BadSheetTest : public SheetEffectTest, public ::testing::WithParamInterface<BadSheet> {};

// A sheet the frame table cannot hold whole, or one without a whole cell,
// must neither fault nor step outside the frames it has.
TEST_P(BadSheetTest, StepsOnlyThroughTheFramesItHas) {
  const BadSheet& sheet = GetParam();
  if (sheet.width > 0) {
    harness.tree().WritePng(std::string("trial/img/effect/") + sheet.name + ".png", sheet.width,
                            sheet.height);
  }
  auto* effect = new Effect(&harness.game(), sheet.name);
  effect->SetFrameRange(-3, 40);  // both ends outside any sheet
  EXPECT_EQ(effect->frameCount(), sheet.frames);
  const int columns = sheet.width / 640;
  for (int i = 0; i < 80; ++i) {
    harness.Step();
    const int cell = battle_testing::ShownCell(harness.LastFrame(), columns > 0 ? columns : 1);
    if (sheet.frames == 0) {
      // Not the whole sheet either: nothing at all.
      EXPECT_TRUE(battle_testing::OfKind(harness.LastFrame(), headless::DrawKind::Image).empty())
          << "frame " << i;
    } else {
      EXPECT_LT(cell, sheet.frames) << "frame " << i;
    }
  }
  if (sheet.frames == 0) {
    EXPECT_EQ(effect->currentFrame(), -3);  // never stepped
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, BadSheetTest,
    ::testing::Values(BadSheet{"missing", 0, 0, 0}, BadSheet{"tiny", 639, 2000, 0},
                      BadSheet{"flat", 2000, 1, 0}, BadSheet{"oversized", 6 * 640, 6 * 640, 32}),
    [](const ::testing::TestParamInfo<BadSheet>& info) { return std::string(info.param.name); });

TEST_F(SheetEffectTest, DrawsCentredScaledAndNeverMirrored) {
  Effect* effect = MakeEffect("square", 2, 2);
  effect->x = 430.0f;
  effect->y = 332.0f;
  effect->sprite()->scale = 0.1f;
  effect->sprite()->reverseX = 1;
  harness.Step();
  const std::vector<headless::DrawRecord> images =
      battle_testing::OfKind(harness.LastFrame(), headless::DrawKind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_FLOAT_EQ(images[0].x, 430.0f);
  EXPECT_FLOAT_EQ(images[0].y, 332.0f);
  EXPECT_DOUBLE_EQ(images[0].scale, 0.1f);
  EXPECT_TRUE(images[0].transparent);
  EXPECT_FALSE(images[0].mirrorX);
  EXPECT_FALSE(images[0].mirrorY);
  EXPECT_EQ(images[0].image.width, 640);
}

}  // namespace
