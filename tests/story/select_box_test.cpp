// "@@select" and the choice box, on the real game stepped headless.
#include "story/select_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/message.h"
#include "framework/wind_box.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/support/game_harness.h"

namespace {

using testing_support::GameHarness;

// Each test starts the real game on a one-file script and steps it frame by frame.
class SelectBoxTest : public ::testing::Test {
 protected:
  void StartWith(const std::vector<std::string>& lines, kit::InputScript input = {}) {
    // The two sound effects the box plays are copied in so their starts appear among the sound
    // calls.
    for (const char* se : {"CursorMove", "Decision"}) {
      harness.tree().CopyFromData(std::string("trial/sound/se/") + se + ".ogg");
    }
    harness.WriteScript("trial/script/firstreade.txt", lines);
    headless::Options options;
    options.input = input;
    harness.Start(options);
  }

  SelectBox& box() { return *harness.game().story->selectBox(); }

  // The effects started so far, by file name, in order.
  std::vector<std::string> EffectsPlayed() {
    std::vector<std::string> played;
    for (const headless::Frame& frame : headless::Frames()) {
      for (const kit::SoundCall& call : frame.sounds) {
        if (call.op != kit::SoundOp::Start) continue;
        // Each start call's handle is matched back to its cache path, and the file name after the
        // last '/' is kept.
        for (const auto& [path, handle] : harness.game().soundCache) {
          if (handle == call.handle) played.push_back(path.substr(path.rfind('/') + 1));
        }
      }
    }
    return played;
  }

  GameHarness harness;
};

// Tap a key in a frame: it reads as released (state 2) in the next one.
void Tap(kit::InputScript& input, int key, int frame) { input.HoldKey(key, frame, frame); }

TEST_F(SelectBoxTest, TwoItemBoxGeometry) {
  StartWith({"@@select:Yes>y,No>n"});
  harness.Step();
  ASSERT_TRUE(box().active());
  EXPECT_EQ(box().count(), 2);
  // Height 2 x 28 + 14 around y 380: top 345, lines 28 apart from 354.
  EXPECT_STREQ(box().line(0)->text(), "Yes");
  // "No" sits at 626, 7 further right than "Yes", so each line is placed according to its own
  // text.
  EXPECT_EQ(box().line(0)->offset().x, 619.0f);  // centred: 640 - 70 / 2 + 14
  EXPECT_EQ(box().line(0)->offset().y, 354.0f);
  EXPECT_STREQ(box().line(1)->text(), "No");
  EXPECT_EQ(box().line(1)->offset().x, 626.0f);
  EXPECT_EQ(box().line(1)->offset().y, 382.0f);
  EXPECT_EQ(box().box()->innerSize.x, 70.0f);
  EXPECT_EQ(box().box()->innerSize.y, 70.0f);
  EXPECT_EQ(box().box()->x, 640.0f);
  EXPECT_EQ(box().box()->y, 380.0f);
  EXPECT_EQ(box().cursor()->size().x, 64.0f);
  EXPECT_EQ(box().cursor()->size().y, 28.0f);
  // The update of the opening frame puts the bar on the first line.
  EXPECT_EQ(box().cursor()->offset().y, 368.0f);
  EXPECT_EQ(harness.state(), kStorySelect);
}

TEST_F(SelectBoxTest, DownThenDecideJumpsToTheSecondLabel) {
  kit::InputScript input;
  Tap(input, kKeyDown, 3);
  Tap(input, kKeyEnter, 6);
  StartWith({"@@select:Yes>y,No>n", "@@label:y", "@@print:yes", "@@end", "@@label:n",
             "@@print:no"},
            input);
  // Down is tapped in frame 3 and read in frame 4, so after four steps the bar is on the second
  // line and the cursor sound has played once.
  harness.Step(4);
  EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"CursorMove.ogg"});
  EXPECT_EQ(box().cursor()->offset().y, 382.0f + 14.0f);
  harness.Step(4);  // decide in frame 7, jump in its update, the line after runs in frame 8
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"CursorMove.ogg", "Decision.ogg"}));
  EXPECT_FALSE(box().active());
  // Once the choice is made, the lines move to x 1280.
  EXPECT_EQ(box().line(0)->offset().x, 1280.0f);
  EXPECT_EQ(harness.DebugText(), "no\n");
}

TEST_F(SelectBoxTest, UpOnTheFirstWrapsToTheLast) {
  kit::InputScript input;
  // The Up tap is read in frame 3 and moves the bar from the first of three items to the third.
  Tap(input, kKeyUp, 2);
  StartWith({"@@select:a>x,b>y,c>z"}, input);
  harness.Step(3);
  EXPECT_EQ(box().cursor()->offset().y, box().line(2)->offset().y + 14.0f);
}

TEST_F(SelectBoxTest, NoneReturnsAfterTheReturnPoint) {
  kit::InputScript input;
  Tap(input, kKeyEnter, 3);
  StartWith({"@@print:a", "@@ReturnPoint", "@@select:again>none", "@@print:never"}, input);
  harness.Step(5);
  // Frame 4 applies the choice: back to the line after "@@ReturnPoint".
  EXPECT_EQ(harness.line(), 2);
  EXPECT_EQ(harness.state(), kStorySelect);
}

TEST_F(SelectBoxTest, ElevenItemsShowTen) {
  std::string items;
  // This builds "0>l0,1>l1,...,10>l10". The eleventh item is dropped.
  for (int i = 0; i < 11; ++i) items += (i ? "," : "") + std::to_string(i) + ">l" + std::to_string(i);
  StartWith({"@@select:" + items});
  harness.Step();
  EXPECT_EQ(box().count(), 10);
  EXPECT_STREQ(box().line(9)->text(), "9");
  int lines = 0;
  for (const headless::DrawRecord& draw : harness.LastFrame().draws) {
    // Empty text draws and single-space draws are skipped, so only the choice lines are counted.
    if (draw.kind == headless::DrawKind::Text && !draw.text.empty() && draw.text != " ") ++lines;
  }
  EXPECT_EQ(lines, 10);
}

TEST_F(SelectBoxTest, EmptySelectIsAScriptErrorAndTheStoryGoesOn) {
  StartWith({"@@select:", "@@select:[nothing,z]", "@@print:after"});
  harness.Step(3);
  EXPECT_FALSE(box().active());
  // Each bad line is reported with its 1-based line number and its text, and the next line still
  // runs.
  EXPECT_EQ(harness.DebugText(),
            "ScriptError ScriptLine 1：@@select:\n"
            "ScriptError ScriptLine 2：@@select:[nothing,z]\nafter\n");
}

TEST_F(SelectBoxTest, ChoiceTextsExpandVariables) {
  // "[hero,n]" takes the value the "@@var" line gave `hero`.
  StartWith({"@@var:new>hero,0,アカリ,0", "@@select:[hero,n]と行く>go,やめる>stop"});
  harness.Step(2);
  EXPECT_STREQ(box().line(0)->text(), "アカリと行く");
}

TEST_F(SelectBoxTest, CursorPulsesAndRestarts) {
  StartWith({"@@select:a>x"});
  std::vector<std::pair<int, int>> blends;  // (blend mode, parameter) of the bar
  for (int i = 0; i < 70; ++i) {
    harness.Step();
    const auto& draws = harness.LastFrame().draws;
    for (size_t d = 0; d + 1 < draws.size(); ++d) {
      // The bar's blend is read from the draw just before each rectangle. This relies on one
      // rectangle per frame, which the 70-entry check confirms.
      if (draws[d + 1].kind == headless::DrawKind::Rect) {
        blends.emplace_back(draws[d].state.blendMode, draws[d].state.blendParam);
      }
    }
  }
  ASSERT_EQ(blends.size(), 70u);
  // 100 a second from 120: 120 + 100/64 per frame, back to 120 once at 200.
  EXPECT_EQ(blends[0], std::make_pair(int{kBlendAlpha}, 121));
  // In frame 2 the value is 120 + 2 × 100/64 = 123.125, which is stored as 123. At 1.5625 a frame
  // it takes about 51 frames to reach 200, so 70 frames show exactly one restart.
  EXPECT_EQ(blends[1], std::make_pair(int{kBlendAlpha}, 123));
  int restarts = 0;
  for (size_t i = 1; i < blends.size(); ++i) {
    EXPECT_LE(blends[i].second, 201);
    if (blends[i].second < blends[i - 1].second) {
      EXPECT_EQ(blends[i].second, 120);
      ++restarts;
    }
  }
  EXPECT_EQ(restarts, 1);
}

TEST_F(SelectBoxTest, SettingsScreenTakesTheInputAway) {
  kit::InputScript input;
  Tap(input, kKeyDown, 3);
  StartWith({"@@select:a>x,b>y"}, input);
  harness.Step();
  *harness.game().IntSetting("MainState") = 1;
  const float alpha = box().cursor()->alpha;
  harness.Step(4);
  EXPECT_EQ(box().cursor()->offset().y, box().line(0)->offset().y + 14.0f);
  EXPECT_EQ(box().cursor()->alpha, alpha);
  EXPECT_TRUE(EffectsPlayed().empty());
}

}  // namespace
