// A fighter's drawing as the headless backend records it: the tinted shadow
// on the ground line, the body over it, and nothing for an index or a slot
// without a picture (the tint is put back all the same).
#include "battle/chara_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/battle/fighter_fixture.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

// Each test starts from a standing fighter with image index 5, a fractional position and a shadow
// tint of (10, 20, 30), checked through the draw records of one step.
class CharaDrawTest : public battle_testing::FighterTest {
 protected:
  void SetUp() override {
    FighterTest::SetUp();
    battle().SetInt("GameState", 2);  // the idle row stands still
    player->SetInt("ImgNum", 5);
    // The fractions show truncation: 300.7 is drawn at 300 and 250.9 at 250.
    player->SetFloat("CharaPosX", 300.7f);
    player->SetFloat("CharaPosY", 250.9f);
    player->SetInt("ShadowColor", static_cast<int>(PackColor(10, 20, 30)));
  }

  // Matches a handle against every slot of both tables, so only the fighter's own tiles are kept.
  bool IsFightersTile(int handle) const {
    for (int slot = 0; slot < kCharaFrameSlots; ++slot) {
      if (handle == player->charaDraw->bodyFrames[slot] ||
          handle == player->charaDraw->shadowFrames[slot]) {
        return true;
      }
    }
    return false;
  }

  // The fighter's image draws in the last frame.
  std::vector<DrawRecord> FighterDraws() const {
    std::vector<DrawRecord> found;
    for (const DrawRecord& draw : harness.LastFrame().draws) {
      if (draw.kind == DrawKind::Image && IsFightersTile(draw.handle)) found.push_back(draw);
    }
    return found;
  }

  // Whether the shadow tint was set and the next state change put white back.
  bool TintSetAndReset() const {
    const std::vector<DrawRecord>& draws = harness.LastFrame().draws;
    for (size_t i = 0; i < draws.size(); ++i) {
      const kit::DrawState& s = draws[i].state;
      // Looks for a state record carrying exactly the shadow tint.
      if (draws[i].kind != DrawKind::State || s.tintR != 10 || s.tintG != 20 || s.tintB != 30) {
        continue;
      }
      for (size_t j = i + 1; j < draws.size(); ++j) {
        if (draws[j].kind != DrawKind::State) continue;
        const kit::DrawState& next = draws[j].state;
        // Only the first state record after it counts; with no tint record at all the result is
        // false.
        return next.tintR == 255 && next.tintG == 255 && next.tintB == 255;
      }
    }
    return false;
  }
};

TEST_F(CharaDrawTest, DrawsTheTintedShadowOnTheGroundLineThenTheBody) {
  harness.Step();
  const CharaDraw& sprite = *player->charaDraw;
  EXPECT_EQ(sprite.drawOrder(), 53);
  ASSERT_NE(sprite.bodyFrames[27], 0);  // 28 tiles of each sheet
  ASSERT_NE(sprite.shadowFrames[27], 0);
  // Slot 28 is in the table but empty, which the SlotNoSheetFilled case relies on.
  EXPECT_EQ(sprite.bodyFrames[28], 0);

  const std::vector<DrawRecord> draws = FighterDraws();
  ASSERT_EQ(draws.size(), 2u);
  const DrawRecord& shadow = draws[0];
  EXPECT_EQ(shadow.handle, sprite.shadowFrames[5]);
  EXPECT_EQ(shadow.x, 300.0f);  // truncated to whole pixels
  // The shadow goes to y 380 while the body keeps its own 250.
  EXPECT_EQ(shadow.y, 380.0f);
  EXPECT_EQ(shadow.state.tintR, 10);
  EXPECT_EQ(shadow.state.tintG, 20);
  EXPECT_EQ(shadow.state.tintB, 30);
  const DrawRecord& body = draws[1];
  EXPECT_EQ(body.handle, sprite.bodyFrames[5]);
  EXPECT_EQ(body.x, 300.0f);
  EXPECT_EQ(body.y, 250.0f);
  EXPECT_EQ(body.state.tintR, 255);
  EXPECT_EQ(body.state.tintB, 255);
  for (const DrawRecord& draw : draws) {
    // Both sheets share scale 3, no rotation, an integer centre, transparency and a horizontal
    // mirror.
    EXPECT_DOUBLE_EQ(draw.scale, 3.0);
    EXPECT_DOUBLE_EQ(draw.angle, 0.0);
    EXPECT_TRUE(draw.integerCentre);
    EXPECT_TRUE(draw.transparent);
    EXPECT_TRUE(draw.mirrorX);
    EXPECT_FALSE(draw.mirrorY);
  }
}

TEST_F(CharaDrawTest, DrawsNothingWhileTheBlinkHidesTheFighter) {
  // A hidden fighter draws nothing and sets no tint, unlike an index without a picture.
  player->SetInt("BlinkState", 1);
  harness.Step();
  EXPECT_TRUE(FighterDraws().empty());
  EXPECT_FALSE(TintSetAndReset());
}

struct IndexCase {
  const char* name;
  int frame;
};
// Lets gtest print a failing case by its name.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class OutOfTableTest : public CharaDrawTest, public ::testing::WithParamInterface<IndexCase> {};

// Indexes 30, -1 and INT_MAX lie outside the filled tiles and 28 is an unfilled slot; each draws
// no tile yet still sets and resets the tint.
TEST_P(OutOfTableTest, AnIndexWithoutAPictureDrawsNothingAndResetsTheTint) {
  player->SetInt("ImgNum", GetParam().frame);
  harness.Step();
  EXPECT_TRUE(FighterDraws().empty());
  EXPECT_TRUE(TintSetAndReset());
}

INSTANTIATE_TEST_SUITE_P(Indexes, OutOfTableTest,
                         ::testing::Values(IndexCase{"PastTheTables", 30},
                                           IndexCase{"Negative", -1}, IndexCase{"Largest", INT_MAX},
                                           IndexCase{"SlotNoSheetFilled", 28}),
                         [](const ::testing::TestParamInfo<IndexCase>& info) {
                           // Test names come from the cases' names, which must stay unique and
                           // valid identifiers.
                           return std::string(info.param.name);
                         });

TEST_F(CharaDrawTest, AHandleOfZeroOrMinusOneDrawsNothingOfThatSheet) {
  // A body handle of -1 leaves only the shadow.
  player->charaDraw->bodyFrames[5] = -1;
  harness.Step();
  std::vector<DrawRecord> draws = FighterDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].handle, player->charaDraw->shadowFrames[5]);

  // Body restored from slot 6's tile and shadow set to 0: only the body is drawn, and the tint is
  // still set and reset.
  player->charaDraw->bodyFrames[5] = player->charaDraw->bodyFrames[6];
  player->charaDraw->shadowFrames[5] = 0;
  harness.Step();
  draws = FighterDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].handle, player->charaDraw->bodyFrames[6]);
  EXPECT_TRUE(TintSetAndReset());
}

}  // namespace
