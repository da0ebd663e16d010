// The game-config screen on the real game stepped headless: opened by the
// story, stepped with the pad and the keyboard, closed back into the story.
#include "settings/game_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/text_sprite_component.h"
#include "framework/wind_box.h"
#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "settings/input_config.h"
#include "story/script_object.h"
#include "tests/settings/settings_fixture.h"

namespace settings_testing {
namespace {

// The story opens the screen and waits; closing jumps to "select".
const std::vector<std::string> kMenu = {"@@gameconfig", "@@waite:menu", "@@print:skipped",
                                        "@@label:select", "@@print:after"};

// The screen takes input from frame 2 on; a press started in frame f counts
// in frame f + 3, so presses five frames apart count one by one.
constexpr int kFirstPress = 2;
constexpr int kPressGap = 5;
constexpr int kNoPress = -1;  // a gap in a press sequence

class GameConfigTest : public SettingsTest {
 protected:
  // Starts the menu with one pad press every kPressGap frames.
  void StartWithPresses(const std::vector<int>& bits, kit::InputScript input = {}) {
    for (size_t i = 0; i < bits.size(); ++i) {
      if (bits[i] != kNoPress) PressPad(input, bits[i], PressFrame(i));
    }
    StartWith(kMenu, input);
  }
  static int PressFrame(size_t index) { return kFirstPress + kPressGap * static_cast<int>(index); }

  GameConfig* screen() { return Find<GameConfig>(); }
  std::vector<float> Volumes() {
    return {Volume("MasterVolume"), Volume("BGMVolume"), Volume("SEVolume")};
  }
  int Count(const std::string& effect) {
    int count = 0;
    for (const std::string& played : EffectsPlayed()) count += played == effect ? 1 : 0;
    return count;
  }
  std::vector<headless::DrawRecord> RectsOf(uint32_t colour) {
    std::vector<headless::DrawRecord> rects;
    for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
      if (draw.kind == headless::DrawKind::Rect && draw.colour == colour) rects.push_back(draw);
    }
    return rects;
  }
};

TEST_F(GameConfigTest, TheStoryOpensItAndWaits) {
  StartWith(kMenu);
  harness.Step(2);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(MainState(), 1);
  EXPECT_EQ(harness.state(), kStoryMenu);
  harness.Step(20);
  EXPECT_EQ(harness.DebugText(), "");
}

TEST_F(GameConfigTest, TextsAreCentredDownTheBox) {
  StartWith(kMenu);
  harness.Step(2);
  const char* texts[] = {"ゲームコンフィグ", "サウンド", "マスターボリューム", "BGMボリューム",
                         "SEボリューム", "コントローラー", "ボタン再配置", "戻る"};
  const float tops[] = {135.8f, 197.4f, 261.8f, 326.2f, 390.6f, 460.6f, 502.6f, 558.6f};
  std::vector<headless::DrawRecord> drawn;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    if (draw.kind == headless::DrawKind::Text && draw.colour == PackColor(200, 200, 200)) {
      drawn.push_back(draw);
    }
  }
  ASSERT_EQ(drawn.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const TextSpriteComponent* text = screen()->text(i);
    EXPECT_STREQ(text->text(), texts[i]);
    EXPECT_EQ(drawn[i].text, texts[i]);
    EXPECT_FLOAT_EQ(drawn[i].x, 640.0f - text->width / 2.0f) << texts[i];
    EXPECT_FLOAT_EQ(drawn[i].y, tops[i]) << texts[i];
  }
}

TEST_F(GameConfigTest, CursorFollowsTheSelectionAndWraps) {
  // Down five times (pad, key, pad, key, pad), then Up once by key.
  kit::InputScript input;
  TapKey(input, kKeyDown, PressFrame(1) + 2);
  TapKey(input, kKeyDown, PressFrame(3) + 2);
  TapKey(input, kKeyUp, PressFrame(5) + 2);
  StartWithPresses({kPadDown, kNoPress, kPadDown, kNoPress, kPadDown}, input);
  const float centres[] = {275.8f, 340.2f, 404.6f, 516.6f, 572.6f, 275.8f, 572.6f};
  const int selected[] = {0, 1, 2, 3, 4, 0, 4};
  harness.Step(kFirstPress);
  for (int i = 0; i < 7; ++i) {
    if (i > 0) harness.Step(kPressGap);
    EXPECT_EQ(screen()->GetInt("NowSelectType"), selected[i]) << i;
    EXPECT_FLOAT_EQ(screen()->GetFloat("cursorPos_X"), 640.0f) << i;
    EXPECT_FLOAT_EQ(screen()->GetFloat("cursorPos_Y"), centres[i]) << i;
    // Every item gets the width of the widest.
    EXPECT_EQ(screen()->GetFloat("cursorSize_X"), 252.0f);
    EXPECT_EQ(screen()->GetFloat("cursorSize_Y"), 28.0f);
    EXPECT_EQ(Count("CursorMove.ogg"), i) << i;
  }
}

TEST_F(GameConfigTest, RightAndLeftStepTheSelectedVolume) {
  struct Press {
    int bit;
    std::vector<float> volumes;
  } presses[] = {
      {kPadRight, {0.0f, 1.0f, 1.0f}},  // from the top it wraps to silence
      {kPadLeft, {1.0f, 1.0f, 1.0f}},   // and back
      {kPadDown, {1.0f, 1.0f, 1.0f}},
      {kPadLeft, {1.0f, 0.90000004f, 1.0f}},
      {kPadLeft, {1.0f, 0.8f, 1.0f}},
      {kPadDown, {1.0f, 0.8f, 1.0f}},
      {kPadRight, {1.0f, 0.8f, 0.0f}},
      {kPadRight, {1.0f, 0.8f, 0.1f}},
  };
  std::vector<int> bits;
  for (const Press& p : presses) bits.push_back(p.bit);
  StartWithPresses(bits);
  harness.Step(kFirstPress);
  int i = 0;
  for (const Press& p : presses) {
    harness.Step(kPressGap);
    EXPECT_EQ(Volumes(), p.volumes) << "press " << i;
    EXPECT_EQ(Count("CursorMove.ogg"), ++i);
  }
}

// In single-precision float each step lands exactly on the next one; in
// double, 0.7 would step to 0.5.
TEST_F(GameConfigTest, LeftWalksEveryStepDownAndWraps) {
  StartWithPresses(std::vector<int>(11, kPadLeft));
  harness.Step(kFirstPress);
  for (int expected : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10}) {
    harness.Step(kPressGap);
    EXPECT_EQ(VolumeStep(Volume("MasterVolume")), expected);
    EXPECT_EQ(Volume("MasterVolume"), static_cast<float>(expected) * 0.1f);
  }
}

TEST_F(GameConfigTest, StoredStepsOutsideTheRangeAreHeldToItFirst) {
  harness.tree().Write("save/config.txt", HashedText({15, 2147483647, -3}));
  StartWithPresses({kPadRight, kPadDown, kPadLeft, kPadDown, kPadLeft});
  harness.Step(kFirstPress);
  // The bars show at most ten steps.
  EXPECT_EQ(RectsOf(PackColor(150, 150, 0)).size(), 20u);
  harness.Step(kPressGap * 5);
  EXPECT_EQ(Volumes(), (std::vector<float>{0.0f, 0.90000004f, 1.0f}));
}

TEST_F(GameConfigTest, BarsAndCursorAreDrawnAboveTheirLabels) {
  harness.tree().Write("save/config.txt", HashedText({10, 5, 0}));
  StartWith(kMenu);
  harness.Step(2);
  const auto frames = RectsOf(PackColor(50, 50, 50));
  ASSERT_EQ(frames.size(), 3u);
  const float labelTops[] = {261.8f, 326.2f, 390.6f};
  for (int k = 0; k < 3; ++k) {
    const float lift = 2.0f * static_cast<float>(k);
    EXPECT_EQ(frames[k].x, 512.0f);
    EXPECT_EQ(frames[k].x2, 768.0f);
    EXPECT_FLOAT_EQ(frames[k].y, labelTops[k] - 16.0f - lift);
    EXPECT_FLOAT_EQ(frames[k].y2, labelTops[k] - 2.0f - lift);
    EXPECT_TRUE(frames[k].filled);
  }
  EXPECT_EQ(RectsOf(PackColor(20, 20, 20)).size(), 3u);  // their outlines

  const auto segments = RectsOf(PackColor(150, 150, 0));
  ASSERT_EQ(segments.size(), 15u);  // ten for the master volume, five for music
  EXPECT_FLOAT_EQ(segments[0].x, 513.0f);
  EXPECT_FLOAT_EQ(segments[0].x2, 534.6f);
  EXPECT_FLOAT_EQ(segments[0].y, 247.8f);
  EXPECT_FLOAT_EQ(segments[0].y2, 257.8f);
  EXPECT_FLOAT_EQ(segments[9].x, 513.0f + 25.6f * 9.0f);
  EXPECT_FLOAT_EQ(segments[10].y, 326.2f - 14.0f - 2.0f);

  const auto cursor = RectsOf(PackColor(200, 200, 200));
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_FLOAT_EQ(cursor[0].x, 514.0f);
  EXPECT_FLOAT_EQ(cursor[0].y, 261.8f);
  EXPECT_FLOAT_EQ(cursor[0].x2, 766.0f);
  EXPECT_FLOAT_EQ(cursor[0].y2, 289.8f);
  EXPECT_EQ(cursor[0].state.blendMode, kBlendAlpha);
}

TEST_F(GameConfigTest, CursorFlashesUpAndDown) {
  StartWith(kMenu);
  std::vector<int> alphas;
  for (int frame = 0; frame < 46; ++frame) {
    harness.Step();
    for (const headless::DrawRecord& draw : RectsOf(PackColor(200, 200, 200))) {
      alphas.push_back(draw.state.blendParam);
    }
  }
  ASSERT_EQ(alphas.size(), 46u);
  // 255 / 0.33 a second at 64 frames a second: about 12 a frame, full after
  // 22 frames, empty again 22 frames later.
  EXPECT_EQ(alphas[0], 12);
  EXPECT_EQ(alphas[20], 253);
  EXPECT_EQ(alphas[21], 255);
  EXPECT_EQ(alphas[22], 242);
  EXPECT_EQ(alphas[43], 0);
  EXPECT_EQ(alphas[44], 12);
}

TEST_F(GameConfigTest, AClosesSavesAndTheStoryGoesOnAfterSelect) {
  StartWithPresses({kPadLeft, kPadDown, kPadA});
  harness.Step(PressFrame(2) + 3);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(MainState(), 0);
  EXPECT_EQ(EffectsPlayed(),
            (std::vector<std::string>{"CursorMove.ogg", "CursorMove.ogg", "Cancel.ogg"}));
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({9, 10, 10}));
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "after\n");
}

TEST_F(GameConfigTest, DecideOnBackClosesWithTheCursorSound) {
  kit::InputScript input;
  TapKey(input, kKeyEnter, PressFrame(1) + 2);
  StartWithPresses({kPadUp}, input);
  harness.Step(PressFrame(1) + 3);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"CursorMove.ogg", "CursorMove.ogg"}));
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({10, 10, 10}));
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "after\n");
}

// The button screen over this one: it takes the input, hands it back with
// "MainState" 1, keeps the story held and leaves the volumes just set.
TEST_F(GameConfigTest, ButtonScreenOpensOverItAndHandsBack) {
  harness.tree().Write("save/config.txt", HashedText({10, 10, 10}));
  kit::InputScript input;
  const int opened = PressFrame(4) + 1;  // Enter released on "ボタン再配置"
  TapKey(input, kKeyEnter, opened - 1);
  const int assigned = AssignPadMap(input, opened + 2);  // includes a press of A
  PressPad(input, kPadA, assigned + 2);
  StartWithPresses({kPadLeft, kPadDown, kPadDown, kPadDown}, input);

  harness.Step(opened);
  ASSERT_NE(Find<InputConfig>(), nullptr);
  EXPECT_EQ(MainState(), 2);

  harness.Step(assigned - opened);
  EXPECT_EQ(Find<InputConfig>(), nullptr);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(MainState(), 1);
  EXPECT_EQ(harness.state(), kStoryMenu);
  EXPECT_EQ(Volume("MasterVolume"), 0.90000004f);
  EXPECT_EQ(harness.tree().Read("save/CC.txt"),
            HashedText(std::vector<int>(std::begin(kPadKeyMap), std::end(kPadKeyMap))));

  harness.Step(5);  // A, now through the virtual buttons again
  EXPECT_EQ(screen(), nullptr);
  EXPECT_EQ(MainState(), 0);
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({9, 10, 10}));
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "after\n");
}

// B opens the button screen; an A in the very same frame must not close this
// screen underneath it, or the two would hand "MainState" back in the wrong
// order and the story would never get its input again.
TEST_F(GameConfigTest, AInTheFrameThatOpensTheButtonScreenIsIgnored) {
  kit::InputScript input;
  const int opened = PressFrame(2) + 3;
  PressPad(input, kPadA, PressFrame(2));
  const int assigned = AssignPadMap(input, opened + 2);
  PressPad(input, kPadA, assigned + 2);
  StartWithPresses({kPadUp, kPadUp, kPadB}, input);

  harness.Step(opened);
  EXPECT_NE(Find<InputConfig>(), nullptr);
  EXPECT_NE(screen(), nullptr);
  EXPECT_EQ(Count("Cancel.ogg"), 0);

  harness.Step(assigned - opened);
  EXPECT_EQ(MainState(), 1);
  harness.Step(5);
  EXPECT_EQ(MainState(), 0);
  harness.Step(2);
  EXPECT_EQ(harness.DebugText(), "after\n");
}

// Whatever ends the box early, the screen keeps its hands off the texts that
// died with it: it draws nothing, and a selection move leaves the cursor.
TEST_F(GameConfigTest, WithoutItsBoxItTouchesNoText) {
  StartWithPresses({kPadDown});
  harness.Step(2);
  // The box is made right after the screen, by its constructor.
  const std::vector<Actor*>& actors = game().actors();
  const auto own = std::find(actors.begin(), actors.end(), screen());
  ASSERT_TRUE(own != actors.end() && own + 1 != actors.end());
  auto* box = dynamic_cast<WindBox*>(*(own + 1));
  ASSERT_NE(box, nullptr);
  const float cursorY = screen()->GetFloat("cursorPos_Y");
  box->SetState(1);

  harness.Step(PressFrame(0) + 3 - 2);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->GetInt("NowSelectType"), 1);
  EXPECT_EQ(screen()->GetFloat("cursorPos_Y"), cursorY);
  EXPECT_TRUE(RectsOf(PackColor(50, 50, 50)).empty());
  EXPECT_TRUE(RectsOf(PackColor(200, 200, 200)).empty());
}

TEST_F(GameConfigTest, ClosingAtShutDownAfterTheStoryEndedIsSafe) {
  StartWith({"@@gameconfig", "@@end"});
  harness.Step(2);
  EXPECT_EQ(harness.game().story.get(), nullptr);
  game().DeleteAllActors();  // as at shut-down: the screen closes last
  EXPECT_EQ(harness.tree().Read("save/config.txt"), HashedText({10, 10, 10}));
}

}  // namespace
}  // namespace settings_testing
