// The bundled prologue played through on the headless backend by a player
// who answers every wait at once: the title, then the quiet branch to the
// wide hill, up to the hand-over to the first fight.
#include <gtest/gtest.h>

#include <string>

#include "framework/virtual_buttons.h"
#include "platform/kit.h"
#include "story/img_object.h"
#include "story/script_object.h"
#include "story/select_box.h"
#include "tests/support/game_harness.h"

namespace {


// Presses B, and Down first when asked to, in the frames the test says.
class TestPlayer : public IInputProvider {
 public:
  void Poll(const int*, int* out) override {
    for (int i = 0; i < kVirtualButtonCount; ++i) out[i] = kButtonUp;
    if (pressDown) out[IK_DOWN] = kButtonPressed;
    if (pressB) out[IK_B] = kButtonPressed;
  }
  bool pressB = false;
  bool pressDown = false;
};

class BundledStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.UseBundledData();
    harness.Start();
    auto player = std::make_unique<TestPlayer>();
    player_ = player.get();
    harness.game().input = std::move(player);
  }

  ScriptObject& runner() { return *harness.game().story.get(); }
  const char* Line(int index) { return runner().script().lines[index]; }
  bool InStory() { return runner().script().fileName == "trial/script/story_1.txt"; }

  // Steps one frame; at a push or a choice the player decides (Down first
  // at the story's own choice, for its second item).
  void PlayFrame(bool downAtChoice) {
    const int state = harness.state();
    player_->pressB = state == kStoryPush || state == kStorySelect;
    player_->pressDown = false;
    if (state == kStorySelect && InStory() && downAtChoice && !movedDown_) {
      player_->pressB = false;
      player_->pressDown = true;
      movedDown_ = true;
    }
    harness.Step();
  }

  imgObject& Background() {
    imgObject* image = FindStoryImage(harness.game(), "bg");
    EXPECT_NE(image, nullptr);
    return *image;
  }

  testing_support::GameHarness harness;
  TestPlayer* player_ = nullptr;
  bool movedDown_ = false;
};

TEST_F(BundledStoryTest, TheTitlePlaysItsThemeAndTheWideHillIsFittedWithNoDebugText) {
  harness.Step(120);
  EXPECT_EQ(Background().sprite()->texture(),
            harness.game().LoadImage("trial/img/bg/lantern_street.png"));
  EXPECT_FLOAT_EQ(Background().sprite()->scale, 1.0f);
  EXPECT_EQ(harness.game().currentBgm,
            harness.game().soundCache.at("trial/sound/bgm/lantern_theme.ogg"));

  bool sawWideHill = false;
  bool enteredTheStory = false;
  for (int frame = 0; frame < 6000 && !harness.game().subGameRunning; ++frame) {
    PlayFrame(true);
    ASSERT_EQ(harness.DebugText(), "") << "frame " << frame;
    const int line = runner().script().line;
    if (InStory()) enteredTheStory = true;
    // The page on the wide hill, waiting for the player.
    if (InStory() && harness.state() == kStoryPush && line > 0 &&
        std::string(Line(line - 1)).find("名をたずねられた") != std::string::npos) {
      sawWideHill = true;
      EXPECT_EQ(Background().sprite()->texture(),
                harness.game().LoadImage("trial/img/bg/wide_hill.png"));
      EXPECT_FLOAT_EQ(Background().sprite()->scale, 1280.0f / 1920.0f);
    }
  }
  EXPECT_TRUE(enteredTheStory);
  EXPECT_TRUE(sawWideHill);
  EXPECT_EQ(harness.game().subGameRunning, 1);  // the prologue hands over to the first fight
}

}  // namespace
