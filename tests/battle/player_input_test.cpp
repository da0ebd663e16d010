// The attack/guard button on the running game: a key held on the scripted
// keyboard, polled into the game's buttons by the story runner and read by
// the player in the same frame's input pass.
#include <gtest/gtest.h>

#include "battle/player.h"
#include "platform/key_codes.h"
#include "tests/battle/fighter_fixture.h"

namespace {

constexpr int kREntry = 9;  // R in the key map's assignment order

class RKeyTest : public battle_testing::FighterTest {
 protected:
  // The key is down in frames `from` to `to` (the fixture's set-up ran
  // frames 1 and 2). The button is pressed on the fourth poll, held after,
  // and released in the frame after `to`.
  void HoldR(int from, int to) {
    input.HoldKey(kKeyQ, from, to);
    FighterTest::SetUp();
    harness.game().keyMap[kREntry] = kKeyQ;
  }
  void SetUp() override {}  // each test holds its key first
};

TEST_F(RKeyTest, ATapAttacksInTheFrameOfItsRelease) {
  HoldR(3, 7);
  harness.Step(5);  // frames 3 to 7: pressed in 6, held in 7
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
  harness.Step();  // released: the button starts it, the machine pays at once
  EXPECT_EQ(player->GetInt("AttackStep"), 2);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 85.0f);
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
}

TEST_F(RKeyTest, AHoldGuardsAndItsReleaseEndsTheGuardWithoutAnAttack) {
  HoldR(3, 20);
  harness.Step(10);  // to frame 12: held for six frames, 6/64 s
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  harness.Step();  // the seventh held frame passes 0.1 s
  EXPECT_EQ(player->GetInt("GuardStep"), 2);
  EXPECT_EQ(player->GetInt("ImgNumY"), 3);

  harness.Step(8);  // to frame 21, the release: the guard's clock starts again
  EXPECT_EQ(player->GetInt("GuardStep"), 2);
  harness.Step(12);  // 13/64 s on the clock: the just-guard window is over
  EXPECT_EQ(player->GetInt("GuardStep"), 3);
  harness.Step();  // the button, up, finds the hold past "JustGuardTim": the guard ends
  EXPECT_EQ(player->GetInt("GuardStep"), 0);
  EXPECT_EQ(player->GetInt("AttackStep"), 0);
  EXPECT_EQ(player->GetInt("ImgNumY"), 0);
  EXPECT_FLOAT_EQ(player->GetFloat("NowSP"), 100.0f);  // a first guard costs nothing
}

}  // namespace
