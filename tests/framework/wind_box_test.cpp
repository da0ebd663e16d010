/*
 * Tests WindBox, a box drawn as nine quads from a 3x3 sheet. The fixture writes an 18x18 PNG, so
 * each tile is 6 pixels. Unlike the sprite tests, DrawFrame keeps the state records so the blend
 * bracket around the quads can be checked. Other tests cover geometry taken when the box is made,
 * a move that shows only after UpdateGeometry, hiding, a missing image, and the tile images being
 * released when the box is deleted.
 */
#include "framework/wind_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

class WindBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
    tree.WritePng("trial/img/box/msg_box.png", 18, 18);
  }

  std::vector<DrawRecord> DrawFrame() {
    game.Draw();
    std::vector<DrawRecord> draws = headless::Frames().back().draws;
    PresentFrame();
    return draws;
  }

  testing_support::TempTree tree;
  Game game;
};

// innerSize is the size less 6 on each axis: 512 - 6 = 506 and 482.4 - 6 = 476.4. The 11 records
// are one alpha blend state at the box's alpha 200, nine quads, and a reset to no blend.
TEST_F(WindBoxTest, DrawsNineQuadsInsideABlendBracket) {
  auto* box = new WindBox(&game, {640.0f, 360.0f}, {512.0f, 482.4f}, "trial/img/box/msg_box.png", 99);
  EXPECT_FLOAT_EQ(box->innerSize.x, 506.0f);
  EXPECT_FLOAT_EQ(box->innerSize.y, 476.4f);
  box->draw()->alpha = 200;

  std::vector<DrawRecord> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 11u);
  EXPECT_EQ(draws.front().kind, DrawKind::State);
  EXPECT_EQ(draws.front().state.blendMode, kBlendAlpha);
  EXPECT_EQ(draws.front().state.blendParam, 200);
  EXPECT_EQ(draws.back().kind, DrawKind::State);
  EXPECT_EQ(draws.back().state.blendMode, kBlendNone);
  EXPECT_EQ(draws.back().state.blendParam, 0);

  // Centre, edges (top, right, bottom, left), corners (clockwise from the
  // top-left), each showing its tile of the 3x3 sheet.
  struct Tile {
    int column, row;
  };
  const Tile expected[9] = {{1, 1}, {1, 0}, {2, 1}, {1, 2}, {0, 1},
                            {0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (int i = 0; i < 9; ++i) {
    const DrawRecord& quad = draws[1 + i];
    ASSERT_EQ(quad.kind, DrawKind::Quad) << i;
    EXPECT_TRUE(quad.transparent);
    EXPECT_EQ(quad.state.blendMode, kBlendAlpha);
    EXPECT_EQ(quad.image.x, expected[i].column * 6) << i;
    EXPECT_EQ(quad.image.y, expected[i].row * 6) << i;
    EXPECT_EQ(quad.image.width, 6);
  }

  // The inner area's left edge is 640 - 506/2 = 387, and the corner spans 384–390 around it. Its
  // top edge is 360 - 476.4/2 = 121.8, and the corner starts there and runs 6 down.
  const DrawRecord& topLeft = draws[6];
  EXPECT_FLOAT_EQ(topLeft.corners[0].x, 384.0f);
  EXPECT_FLOAT_EQ(topLeft.corners[0].y, 121.8f);
  EXPECT_FLOAT_EQ(topLeft.corners[2].x, 390.0f);
  EXPECT_FLOAT_EQ(topLeft.corners[2].y, 127.8f);
  // The other sides stand 3 pixels outside the inner area.
  const DrawRecord& bottomRight = draws[8];
  // The inner right edge is 640 + 253 = 893 and the bottom is 360 + 238.2 = 598.2; the corner
  // spans 3 either side of each.
  EXPECT_FLOAT_EQ(bottomRight.corners[0].x, 890.0f);
  EXPECT_FLOAT_EQ(bottomRight.corners[0].y, 595.2f);
  EXPECT_FLOAT_EQ(bottomRight.corners[2].x, 896.0f);
  EXPECT_FLOAT_EQ(bottomRight.corners[2].y, 601.2f);
}

TEST_F(WindBoxTest, ZeroCentreCoordinateKeepsItsAxis) {
  // A centre x of 0 leaves the box at x 0, with y taken as 200.
  auto* box = new WindBox(&game, {0.0f, 200.0f}, {100.0f, 50.0f}, "trial/img/box/msg_box.png", 99);
  EXPECT_EQ(box->x, 0.0f);
  EXPECT_EQ(box->y, 200.0f);
}

// The quads are worked out when the box is made: with inner width 50 around centre 100, the centre
// quad starts at 75. It stays there after x changes and moves to 275 only once UpdateGeometry
// runs.
TEST_F(WindBoxTest, FollowsAMoveOnlyAfterUpdateGeometry) {
  auto* box = new WindBox(&game, {100.0f, 100.0f}, {56.0f, 56.0f}, "trial/img/box/msg_box.png", 99);
  box->x = 300.0f;
  EXPECT_FLOAT_EQ(DrawFrame()[1].corners[0].x, 75.0f);
  box->UpdateGeometry();
  EXPECT_FLOAT_EQ(DrawFrame()[1].corners[0].x, 275.0f);
}

// A hidden box emits no records at all, not even the blend state pair.
TEST_F(WindBoxTest, HiddenBoxDrawsNothingAndLeavesTheBlendAlone) {
  auto* box = new WindBox(&game, {100.0f, 100.0f}, {56.0f, 56.0f}, "trial/img/box/msg_box.png", 99);
  box->visible = 0;
  EXPECT_TRUE(DrawFrame().empty());
}

// With no image to load, no quads are drawn; other records may still appear.
TEST_F(WindBoxTest, MissingImageDrawsNoQuads) {
  new WindBox(&game, {100.0f, 100.0f}, {56.0f, 56.0f}, "trial/img/box/none.png", 99);
  for (const DrawRecord& record : DrawFrame()) EXPECT_NE(record.kind, DrawKind::Quad);
}

// Tiles 0 and 4 are image handles, and GetImageSize returns 0 for a live one. Once Update has
// swept the dead box, both handles fail, so deleting the box releases its tile images.
TEST_F(WindBoxTest, AClosedBoxGivesBackItsTiles) {
  auto* box = new WindBox(&game, {100.0f, 100.0f}, {56.0f, 56.0f}, "trial/img/box/msg_box.png", 99);
  const int corner = box->draw()->tiles[0];
  const int centre = box->draw()->tiles[4];
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetImageSize(centre, &width, &height), 0);
  box->SetState(1);
  game.Update();  // the dead box is deleted at the end of the update
  EXPECT_NE(GetImageSize(corner, &width, &height), 0);
  EXPECT_NE(GetImageSize(centre, &width, &height), 0);
}

}  // namespace
