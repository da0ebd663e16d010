/*
 * Checks the image actions started by "action>", which move, hop or shake an image's X, Y, ExRate
 * or Angle, on the ImageScene game at 1/64 s a frame. Each motion is an actor of its own. Run()
 * steps frames until Actions() finds none left and records the value after each frame, so the
 * number of values is the update in which the action ended. The hero added in SetUp stands at
 * (640, 400) with scale 1, and the expected values are reckoned from these.
 */
#include "story/image_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "story/img_object.h"
#include "tests/story/image_scene.h"

namespace {

using image_testing::ImageScene;

class ImageActionTest : public ImageScene {
 protected:
  // The hero stands at (640, 400).
  void SetUp() override {
    ImageScene::SetUp();
    AddCharacter("hero");
  }

  // Counts move and periodic actions; zero means each action started so far has ended and left the
  // game.
  int Actions() const {
    int count = 0;
    for (Actor* actor : game.actors()) {
      count += dynamic_cast<ImageActionMove*>(actor) != nullptr ||
               dynamic_cast<PeriodicImageAction*>(actor) != nullptr;
    }
    return count;
  }

  // Starts the motion on the hero and runs it to its end; the value after
  // each frame.
  std::vector<float> Run(const std::string& motion, const char* name) {
    Img("action>hero>" + motion);
    std::vector<float> values;
    // The cap of 1000 frames stops a test whose action never ends from looping forever.
    while (Actions() > 0 && values.size() < 1000) {
      Frame();
      values.push_back(Image("hero")->GetFloat(name));
    }
    return values;
  }
};

// frames is seconds × 64 plus one, so 2 s of move give 129 values.
struct EndCase {
  const char* motion;
  const char* name;
  size_t frames;  // the update in which the action ends
  float end;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.motion; }

class ActionEndTest : public ImageActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndTest, EndsExactlyOnItsTargetOrBase) {
  const EndCase& c = GetParam();
  std::vector<float> values = Run(c.motion, c.name);
  EXPECT_EQ(values.size(), c.frames);
  ASSERT_FALSE(values.empty());
  // The end is compared exactly, so the last update must land on the target or the base, not on a
  // sum of steps near it, as with 100.3f.
  EXPECT_EQ(values.back(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Motions, ActionEndTest,
                         ::testing::Values(EndCase{"move,2,X,900", "X", 129, 900.0f},
                                           EndCase{"move,1,X,100.3", "X", 65, 100.3f},
                                           EndCase{"move,1,ExRate,1", "ExRate", 65, 1.0f},
                                           EndCase{"jump,1,Y,2,-30", "Y", 65, 400.0f},
                                           EndCase{"shake,0.5,X,5,8", "X", 33, 640.0f},
                                           EndCase{"shake,0.5,Angle,0,8", "Angle", 33, 0.0f}));

TEST_F(ImageActionTest, MoveRunsAtConstantSpeedInTheTargetsDirection) {
  struct Case {
    const char* motion;
    float perFrame;
  };
  // The step is the distance over seconds × 64 frames: 900 − 640 = 260 over 128 frames is 130/64,
  // and 100 − 640 = −540 over 64 frames.
  for (const Case& c : {Case{"move,2,X,900", 130.0f / 64.0f}, Case{"move,1,X,100", -540.0f / 64.0f},
                        Case{"move,1,X,640", 0.0f}}) {
    // A move of 0 s puts X back at 640 before each case, so each case starts from the same base.
    Img("action>hero>move,0,X,640");
    std::vector<float> values = Run(c.motion, "X");
    ASSERT_GT(values.size(), 2u);
    EXPECT_EQ(values[0], 640.0f + c.perFrame) << c.motion;
    EXPECT_EQ(values[1], 640.0f + 2.0f * c.perFrame) << c.motion;
  }
}

TEST_F(ImageActionTest, MoveOfNoTimeSetsTheValueAtOnce) {
  Img("action>hero>move,0,Y,100");
  EXPECT_EQ(Image("hero")->GetFloat("Y"), 100.0f);
  // A zero duration sets the value with no action actor, and the image's y field shows it after
  // the next frame.
  EXPECT_EQ(Actions(), 0);
  Frame();
  EXPECT_EQ(Image("hero")->y, 100.0f);
}

// Local extremes on the amplitude's side of the base: one per hop or swing.
int Peaks(const std::vector<float>& values, float base, float amplitude) {
  int peaks = 0;
  for (size_t i = 1; i + 1 < values.size(); ++i) {
    const float offset = (values[i] - base) * (amplitude > 0 ? 1.0f : -1.0f);
    const float before = (values[i - 1] - base) * (amplitude > 0 ? 1.0f : -1.0f);
    const float after = (values[i + 1] - base) * (amplitude > 0 ? 1.0f : -1.0f);
    peaks += offset > 0 && offset > before && offset >= after;
  }
  return peaks;
}

TEST_F(ImageActionTest, JumpMakesTwoHopsUpwardAndComesBack) {
  std::vector<float> values = Run("jump,1,Y,2,-30", "Y");
  // Amplitude −30 takes Y from 400 to 370 at the top of each hop, and it never goes past the base.
  EXPECT_EQ(Peaks(values, 400.0f, -30.0f), 2);
  EXPECT_FLOAT_EQ(*std::min_element(values.begin(), values.end()), 370.0f);
  EXPECT_EQ(*std::max_element(values.begin(), values.end()), 400.0f);
}

TEST_F(ImageActionTest, ShakeSwingsFiveTimesWithinItsAmplitude) {
  std::vector<float> values = Run("shake,0.5,X,5,8", "X");
  // Five peaks on the positive side, and the values come within 1 of 640 ± 8 on both sides without
  // passing it.
  EXPECT_EQ(Peaks(values, 640.0f, 8.0f), 5);
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 647.0f);
  EXPECT_LE(*std::max_element(values.begin(), values.end()), 648.0f);
  EXPECT_LT(*std::min_element(values.begin(), values.end()), 633.0f);
  EXPECT_GE(*std::min_element(values.begin(), values.end()), 632.0f);
}

TEST_F(ImageActionTest, CountOfZeroHoldsTheBaseForTheDuration) {
  std::vector<float> values = Run("jump,0.5,Y,0,-30", "Y");
  // With a count of 0 the 0.5 s still lasts its 33 updates, every one at the base.
  EXPECT_EQ(values.size(), 33u);
  EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](float v) { return v == 400.0f; }));
}

TEST_F(ImageActionTest, NamesOtherThanTheImageValuesAreRefused) {
  for (const char* motion : {"move,1,Z,5", "jump,1,vel_X,2,3", "shake,1,x,2,3"}) {
    Img(std::string("action>hero>") + motion);
    // Only the exact names are taken, so lower-case x is refused as well.
    EXPECT_EQ(Actions(), 0) << motion;
  }
  EXPECT_EQ(DebugText(),
            "ImageAction: \"Z\" is not X, Y, ExRate or Angle\n"
            "ImageAction: \"vel_X\" is not X, Y, ExRate or Angle\n"
            "ImageAction: \"x\" is not X, Y, ExRate or Angle\n");
}

TEST_F(ImageActionTest, UnknownMotionDoesNothing) {
  // An unknown motion word is ignored without debug text, unlike an unknown value name.
  Img("action>hero>spin,1,X,2,3");
  EXPECT_EQ(Actions(), 0);
  EXPECT_EQ(DebugText(), "");
}

TEST_F(ImageActionTest, ActionOutlivesItsImage) {
  Img("action>hero>move,1,X,900");
  Img("action>hero>shake,1,Y,3,5");
  // The clear removes the image in the next frame; both actions then run to the end of their 1 s
  // and leave.
  Img("clear>hero,0");
  Frame();
  ASSERT_EQ(Image("hero"), nullptr);
  for (int frame = 0; frame < 65; ++frame) Frame();
  EXPECT_EQ(Actions(), 0);
}

}  // namespace
