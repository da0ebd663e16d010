/*
 * Checks the fader actor that fades story images in and out, swaps their picture between two
 * fades, or lays the old picture over the new while it fades out. The tests run on the ImageScene
 * game, where each frame is 1/64 s. Each test starts a fade through the image command or the
 * constructor, steps frames and reads the draw records as words. A picture between blend brackets
 * carries that frame's alpha, and a plain picture means the fade is over. Faders() shows that a
 * finished fade also removed its actor, and actor and sprite counts show the image itself is gone.
 */
#include "story/draw_fader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "story/img_object.h"
#include "tests/story/image_scene.h"

namespace {

using image_testing::DrawRecord;
using image_testing::ImageScene;
using Words = std::vector<std::string>;

class FaderTest : public ImageScene {
 protected:
  // Counts the actors that are faders; 0 means each fade started so far has ended and its actor
  // has left the game.
  int Faders() const {
    int count = 0;
    for (Actor* actor : game.actors()) count += dynamic_cast<DrawFader*>(actor) != nullptr;
    return count;
  }

  // The picture between the blend brackets at the given alpha.
  static Words Bracketed(const std::string& file, int alpha) {
    return {"blend 1," + std::to_string(alpha), file, "blend 0,0"};
  }
};

// The step spreads 255 over seconds × 64 frames, so 1 s gives 255 / 64 = 3.984375. frames is one
// more than seconds × 64 because the fade ends in the update after its last step.
struct FadeInCase {
  float seconds;
  float step;  // per frame at 1/64 s
  int frames;  // the update that ends the fade
};

void PrintTo(const FadeInCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class FadeInTest : public FaderTest, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(FadeInTest, StepsEveryFrameAndEndsOnceTheSecondsHavePassed) {
  const FadeInCase& c = GetParam();
  AddCharacter("hero", c.seconds);
  for (int frame = 1; frame < c.frames; ++frame) {
    // The alpha truncates the running sum: at frame 10 of the 1 s case, 10 × 3.984375 = 39.84 is
    // drawn as 39.
    const int alpha = static_cast<int>(static_cast<float>(frame) * c.step);
    ASSERT_EQ(Describe(Frame()), Bracketed("chara.png", alpha)) << frame;
  }
  // The update after the last step draws the picture with no blend state and has removed the
  // fader.
  EXPECT_EQ(Describe(Frame()), Words{"chara.png"});
  EXPECT_EQ(Faders(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seconds, FadeInTest,
                         ::testing::Values(FadeInCase{1.0f, 3.984375f, 65},
                                           FadeInCase{0.5f, 7.96875f, 33},
                                           FadeInCase{2.0f, 1.9921875f, 129}));

TEST_F(FaderTest, StepComesFromTheFrameTheFadeStartsIn) {
  PresentFrame();  // a long frame: 1/32 s
  Frame();
  // The first Frame after the long present runs a 1/32 s update, so this fade steps by 255 ×
  // (1/32) / 1 = 7.96875 and draws 7 first. The elapsed second still ends it at frame 65.
  AddCharacter("hero", 1.0f);
  // Twice the step: opaque after 32 frames, then held at 255 until the
  // second has passed.
  EXPECT_EQ(Describe(Frame()), Bracketed("chara.png", 7));
  for (int frame = 2; frame <= 31; ++frame) Frame();
  EXPECT_EQ(Describe(Frame()), Bracketed("chara.png", 255));
  for (int frame = 33; frame <= 64; ++frame) {
    ASSERT_EQ(Describe(Frame()), Bracketed("chara.png", 255)) << frame;
  }
  EXPECT_EQ(Describe(Frame()), Words{"chara.png"});
}

TEST_F(FaderTest, FadeOutRemovesTheImageAtItsEnd) {
  AddCharacter("hero");
  Img("clear>hero,0.5");
  // Fading out subtracts the step from 255: 255 − 7.96875 = 247.03, drawn as 247, and after 32
  // frames it reaches 0.
  EXPECT_EQ(Describe(Frame()), Bracketed("chara.png", 247));
  for (int frame = 2; frame < 32; ++frame) Frame();
  EXPECT_EQ(Describe(Frame()), Bracketed("chara.png", 0));
  // The frame after alpha 0 draws nothing, because the image and its fader were removed in that
  // update.
  EXPECT_EQ(Describe(Frame()), Words{});
  EXPECT_EQ(Image("hero"), nullptr);
  EXPECT_EQ(Faders(), 0);
}

// Type 2 runs two phases, each as long as the seconds, at twice the step (255 / 16 = 15.9375). The
// picture fades out over frames 1 to 32, the texture is swapped in frame 33, and it fades in over
// 33 to 65.
TEST_F(FaderTest, SwapFadesOutSwapsAndFadesBackIn) {
  AddCharacter("hero");
  Img("change>hero,0.5,2,other.png");
  struct Step {
    int frame;
    Words words;
  };
  const std::vector<Step> steps = {
      {1, Bracketed("chara.png", 239)},  // twice the step: 15.9375
      {16, Bracketed("chara.png", 0)},
      {20, Bracketed("chara.png", 0)},  // below 0, drawn as 0
      {32, Bracketed("chara.png", 0)},
      {33, Bracketed("other.png", 0)},  // the swap
      {49, Bracketed("other.png", 255)},
      {65, Bracketed("other.png", 255)},  // above 255, drawn as 255
      {66, {"other.png"}},
  };
  // frame is one past the updates made so far; the inner loop runs the frames before each checked
  // one, so the checked frame is step.frame.
  int frame = 1;
  for (const Step& step : steps) {
    for (; frame < step.frame; ++frame) Frame();
    EXPECT_EQ(Describe(Frame()), step.words) << step.frame;
    ++frame;
  }
  EXPECT_EQ(Faders(), 0);
}

TEST_F(FaderTest, CrossFadeOfTheBackgroundLaysTheOldPictureCentredOverTheNew) {
  tree.WritePng("wide.png", 1920, 1080);
  tree.WritePng("tall.png", 100, 400);
  Img("add>wide.png,bg,0,0,0,0,1,0");
  Img("change>bg,0.5,3,tall.png");

  const std::vector<DrawRecord>& draws = Frame();
  // Target at its order with the front after it, the copy and the back one
  // order above.
  EXPECT_EQ(Describe(draws), (Words{"tall.png", "blend 1,247", "wide.png", "blend 0,0"}));
  std::vector<DrawRecord> pictures = Pictures(draws);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1].x, 640.0f);
  EXPECT_EQ(pictures[1].y, 360.0f);
  // The old picture keeps the fitted scale of the wide image, 1280 / 1920, although it is drawn as
  // a separate copy.
  EXPECT_EQ(pictures[1].scale, static_cast<double>(1280.0f / 1920.0f));
  // The new picture keeps the image's own scale.
  EXPECT_EQ(pictures[0].scale, static_cast<double>(1280.0f / 1920.0f));

  // Frames 2 to 32 complete the half second, so frame 33 shows only the new picture.
  for (int frame = 2; frame <= 32; ++frame) Frame();
  EXPECT_EQ(Describe(Frame()), Words{"tall.png"});
  EXPECT_EQ(Faders(), 0);
}

TEST_F(FaderTest, CrossFadeOfACharacterShowsTheOldPictureInItsPlace) {
  Img("add>chara.png,hero,300,400,0,0,1.5,0");
  Img("change>hero,0.5,3,other.png");
  std::vector<DrawRecord> pictures = Pictures(Frame());
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(FileOf(pictures[1].handle), "chara.png");
  EXPECT_EQ(pictures[1].x, 300.0f);
  EXPECT_EQ(pictures[1].y, 400.0f);
  // The old copy is drawn at scale 1 although the image was added at 1.5; only its position
  // follows the image.
  EXPECT_EQ(pictures[1].scale, 1.0);
}

// The swap case needs two updates before its fader is gone, where the other types need one.
struct InstantCase {
  FadeType type;
  float seconds;
  int frames;         // until the fader is gone
  const char* shown;  // null when the image is gone
};

void PrintTo(const InstantCase& c, std::ostream* out) {
  *out << "type " << static_cast<int>(c.type) << ", " << c.seconds << " s";
}

class InstantFadeTest : public FaderTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantFadeTest, FadeOfNoTimeEndsAtItsFirstUpdate) {
  const InstantCase& c = GetParam();
  AddCharacter("hero");
  // The fader is built directly with a texture for the swap and cross types, and negative seconds
  // end it as zero does.
  new DrawFader(&game, Image("hero")->sprite(), c.seconds, c.type, game.LoadImage("other.png"),
                1.0f);
  for (int frame = 0; frame < c.frames; ++frame) Frame();
  EXPECT_EQ(Faders(), 0);
  EXPECT_EQ(Describe(Frame()), c.shown ? Words{c.shown} : Words{});
}

INSTANTIATE_TEST_SUITE_P(Types, InstantFadeTest,
                         ::testing::Values(InstantCase{FadeType::kIn, 0.0f, 1, "chara.png"},
                                           InstantCase{FadeType::kOutAndRemove, 0.0f, 1, nullptr},
                                           InstantCase{FadeType::kOutAndRemove, -1.0f, 1, nullptr},
                                           InstantCase{FadeType::kSwap, 0.0f, 2, "other.png"},
                                           InstantCase{FadeType::kCross, -2.0f, 1, "other.png"}));

TEST_F(FaderTest, UnknownTypeIsRefusedAndThePictureChangesAtOnce) {
  AddCharacter("hero");
  // Each refused type leaves no fader, draws the new picture in the next frame and prints one line
  // of debug text.
  for (int type : {4, -1}) {
    Img("change>hero,1," + std::to_string(type) + ",other.png");
    EXPECT_EQ(Faders(), 0);
    EXPECT_EQ(Describe(Frame()), Words{"other.png"});
    EXPECT_EQ(DebugText(), "DrawFader: unknown fade type " + std::to_string(type) + "\n");
    ClearDebugText();
    // Changing back at once with 0 s restores chara.png, so the second round starts from the same
    // picture.
    Img("change>hero,0,0,chara.png");
  }
}

struct TwoClearsCase {
  const char* first;
  const char* second;
  int imageFrames;  // the update that removes the image
};

void PrintTo(const TwoClearsCase& c, std::ostream* out) {
  *out << c.first << " s, " << c.second << " s";
}

class TwoClearsTest : public FaderTest, public ::testing::WithParamInterface<TwoClearsCase> {};

TEST_P(TwoClearsTest, RemoveTheImageOnceAndLeaveNothingBehind) {
  const TwoClearsCase& c = GetParam();
  AddCharacter("hero");
  // One fewer than now: after the removal only the hero's own actor and sprite may be gone, with
  // no fader left over.
  const size_t actors = game.actors().size() - 1;
  const size_t sprites = game.sprites().size() - 1;
  Img(std::string("clear>hero,") + c.first);
  Img(std::string("clear>hero,") + c.second);
  // The shorter clear decides: 0.25 s is 16 frames, so the image is removed in update 17 whichever
  // clear came first.
  for (int frame = 1; frame < c.imageFrames; ++frame) Frame();
  ASSERT_NE(Image("hero"), nullptr);

  Frame();
  EXPECT_EQ(Image("hero"), nullptr);
  EXPECT_TRUE(Pictures(Frame()).empty());
  EXPECT_EQ(game.actors().size(), actors);
  EXPECT_EQ(game.sprites().size(), sprites);
}

INSTANTIATE_TEST_SUITE_P(Seconds, TwoClearsTest,
                         ::testing::Values(TwoClearsCase{"0.25", "0.5", 17},
                                           TwoClearsCase{"0.5", "0.25", 17},
                                           TwoClearsCase{"0", "0", 1}));

class ClearDuringChangeTest : public FaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearDuringChangeTest, EndsTheChangeWithTheImage) {
  AddCharacter("hero");
  const size_t actors = game.actors().size() - 1;
  const size_t sprites = game.sprites().size() - 1;
  // Changes of types 0, 2 and 3 each leave a 1 s fader running when the 0.25 s clear removes the
  // image in its 17th frame.
  Img("change>hero,1," + std::to_string(GetParam()) + ",other.png");
  for (int frame = 0; frame < 3; ++frame) Frame();
  Img("clear>hero,0.25");
  for (int frame = 1; frame < 17; ++frame) Frame();

  // The image goes; nothing of it is drawn from then on, and the change's
  // fader leaves at its next update.
  EXPECT_TRUE(Pictures(Frame()).empty());
  EXPECT_EQ(Image("hero"), nullptr);
  EXPECT_EQ(Describe(Frame()), Words{});
  EXPECT_EQ(game.actors().size(), actors);
  EXPECT_EQ(game.sprites().size(), sprites);
}

INSTANTIATE_TEST_SUITE_P(Types, ClearDuringChangeTest, ::testing::Values(0, 2, 3));

}  // namespace
