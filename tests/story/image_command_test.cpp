/*
 * Checks the image command's add, clear, change, reverse and action forms on the ImageScene game.
 * The results are read from the images found by name and from the picture draws of a frame. An add
 * argument gives file, name, x, y, fade seconds, a sixth field, scale and angle. The name chooses
 * the kind of image: "bg" and "still" are fitted to the screen and centred. Any other name is a
 * character, placed as the command says in a free draw-order slot. Errors appear as debug text.
 */
#include "story/image_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ostream>

#include "framework/sprite_component.h"
#include "story/img_object.h"
#include "tests/story/image_scene.h"

namespace {

using image_testing::DrawRecord;
using image_testing::ImageScene;

// drawOrder 5 marks the background and 190 the still, which is how the test picks the name to look
// up.
struct ScreenImageCase {
  const char* label;
  const char* command;
  int drawOrder;
  float scale;
  const char* message;
};

void PrintTo(const ScreenImageCase& c, std::ostream* out) { *out << c.label; }

class ScreenImageTest : public ImageScene, public ::testing::WithParamInterface<ScreenImageCase> {};

TEST_P(ScreenImageTest, IsCentredWithItsFittedScale) {
  const ScreenImageCase& c = GetParam();
  tree.WritePng("wide.png", 1920, 1080);
  tree.WritePng("tall.png", 100, 400);
  Img(c.command);
  const char* name = c.drawOrder == 5 ? "bg" : "still";
  imgObject* image = Image(name);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite()->drawOrder(), c.drawOrder);
  // For these two pictures the scale is the smaller of 1280 / width and 720 / height. 1920 × 1080
  // gives 1280 / 1920, and 100 × 400 gives 720 / 400 = 1.8 against 12.8.
  EXPECT_EQ(image->GetFloat("ExRate"), c.scale);

  std::vector<DrawRecord> pictures = Pictures(Frame());
  // A picture that failed to load has texture −1, so its draw is not checked; its scale stays 1.
  if (image->sprite()->texture() != -1) {
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, 640.0f);
    EXPECT_EQ(pictures[0].y, 360.0f);
    EXPECT_EQ(pictures[0].scale, static_cast<double>(c.scale));
    EXPECT_EQ(pictures[0].angle, 0.0);
  }
  EXPECT_EQ(DebugText(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScreenImageTest,
    ::testing::Values(
        // Position, scale and angle of the command are not used.
        ScreenImageCase{"WideBackground", "add>wide.png,bg,10,20,0,0,3,1", 5, 1280.0f / 1920.0f,
                        ""},
        ScreenImageCase{"TallStill", "add>tall.png,still,10,20,0,0,3,1", 190, 720.0f / 400.0f, ""},
        ScreenImageCase{"MissingPictureKeepsScaleOne", "add>none.png,bg,0,0,0,0,1,0", 5, 1.0f,
                        "none.pngが読み込めませんでした\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ImageScene, CharacterTakesPositionScaleAndAngleFromTheCommand) {
  Img("add>chara.png,hero,300,400,0,0,1.5,0.25");
  ASSERT_NE(Image("hero"), nullptr);
  // Characters start at draw order 168, the first of their slots.
  EXPECT_EQ(Image("hero")->sprite()->drawOrder(), 168);

  std::vector<DrawRecord> pictures = Pictures(Frame());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].x, 300.0f);
  EXPECT_EQ(pictures[0].y, 400.0f);
  EXPECT_EQ(pictures[0].scale, 1.5);
  EXPECT_EQ(pictures[0].angle, 0.25);
}

TEST_F(ImageScene, AddingAnExistingNameLeavesTheFirstImage) {
  Img("add>chara.png,hero,300,400,0,0,1,0");
  // The second add with the same name is ignored, and the first picture keeps its file and
  // position.
  Img("add>other.png,hero,500,100,0,0,2,0");
  std::vector<DrawRecord> pictures = Pictures(Frame());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(FileOf(pictures[0].handle), "chara.png");
  EXPECT_EQ(pictures[0].x, 300.0f);
}

// Slots run from 168 in steps of 3: a, b and c take 168, 171 and 174. d takes b's freed 171, and
// e, f and g fill 177, 180 and 183, the sixth and last slot.
TEST_F(ImageScene, CharactersTakeTheFirstFreeOrderUpToSix) {
  for (const char* name : {"a", "b", "c"}) AddCharacter(name);
  Img("clear>b,0");
  Frame();
  ASSERT_EQ(Image("b"), nullptr);

  AddCharacter("d");
  EXPECT_EQ(Image("d")->sprite()->drawOrder(), 171);
  for (const char* name : {"e", "f", "g"}) AddCharacter(name);
  EXPECT_EQ(Image("g")->sprite()->drawOrder(), 183);
  EXPECT_EQ(DebugText(), "");

  // A seventh character gets no image, and the command reports that no slot is free.
  AddCharacter("h");
  EXPECT_EQ(Image("h"), nullptr);
  EXPECT_EQ(DebugText(), "ADV_CHARACTER_DISPに空きがありません\n");
}

TEST_F(ImageScene, ClearAllCharaFadesOutTheCharactersOnly) {
  tree.WritePng("wide.png", 1920, 1080);
  Img("add>wide.png,bg,0,0,0,0,1,0");
  Img("add>wide.png,still,0,0,0,0,1,0");
  AddCharacter("a");
  AddCharacter("b");
  // 0.25 s is 16 frames, so the characters go in the 17th update.
  Img("clear>all_chara,0.25");
  for (int frame = 0; frame < 16; ++frame) Frame();
  EXPECT_NE(Image("a"), nullptr);  // still fading

  Frame();
  EXPECT_EQ(Image("a"), nullptr);
  EXPECT_EQ(Image("b"), nullptr);
  EXPECT_NE(Image("bg"), nullptr);
  EXPECT_NE(Image("still"), nullptr);
}

TEST_F(ImageScene, NamesAreCutToTheSpriteLimitAtACharacterBoundary) {
  const std::string kept(50, 'n');
  // The cut keeps the 50 ASCII bytes and drops the whole "あ", never only part of its UTF-8 bytes.
  AddCharacter(kept + "あい");  // the cut would fall inside "あ"
  imgObject* image = Image(kept);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(image->sprite()->name()), kept);
  EXPECT_EQ(Image(kept + "あう"), image);  // longer names are cut before comparing too
}

TEST_F(ImageScene, OnlyStoryImagesAreFoundByName) {
  Actor box(&game);  // sprites that are not story images, named or not
  (new SpriteComponent(&box, 192))->SetName("hero");
  new SpriteComponent(&box, 192);
  EXPECT_EQ(Image("hero"), nullptr);

  AddCharacter("hero");
  ASSERT_NE(Image("hero"), nullptr);
  EXPECT_EQ(Image("hero")->sprite()->drawOrder(), 168);
  // An empty name finds nothing, even with an unnamed sprite present.
  EXPECT_EQ(Image(""), nullptr);
}

TEST_F(ImageScene, ReverseMirrorsByFlag) {
  AddCharacter("hero");
  struct Case {
    const char* flag;
    bool mirrored;
  };
  // Any nonzero flag mirrors, −3 as well as 1.
  for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"-3", true}}) {
    Img(std::string("reverse>hero>") + c.flag);
    std::vector<DrawRecord> pictures = Pictures(Frame());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].mirrorX, c.mirrored) << c.flag;
  }
}

TEST_F(ImageScene, ChangeAtOnceKeepsTheImageScale) {
  Img("add>chara.png,hero,640,400,0,0,1.5,0");
  Img("change>hero,0,0,other.png");
  std::vector<DrawRecord> pictures = Pictures(Frame());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(FileOf(pictures[0].handle), "other.png");
  // The scale of 1.5 from the add stays with the new texture.
  EXPECT_EQ(pictures[0].scale, 1.5);
}

TEST_F(ImageScene, CommandsOnAnAbsentNameDoNothing) {
  AddCharacter("hero");
  const size_t actors = game.actors().size();
  const size_t sprites = game.sprites().size();
  // Each command names an image that does not exist, or, for "paint", a form that is not handled.
  // None of them adds an actor, a sprite or a debug line.
  for (const char* command : {"change>nobody,1,3,other.png", "reverse>nobody>1",
                              "action>nobody>move,1,X,5", "clear>nobody,1", "paint>hero,1"}) {
    Img(command);
    EXPECT_EQ(game.actors().size(), actors) << command;
    EXPECT_EQ(game.sprites().size(), sprites) << command;
  }
  EXPECT_EQ(DebugText(), "");
}

TEST_F(ImageScene, ZeroCoordinateKeepsThePreviousPosition) {
  AddCharacter("hero");
  // A 0 s move to X 0 sets the image's X value to 0, but the picture is still drawn at 640 because
  // a zero coordinate does not move it.
  Img("action>hero>move,0,X,0");
  std::vector<DrawRecord> pictures = Pictures(Frame());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(Image("hero")->GetFloat("X"), 0.0f);
  EXPECT_EQ(pictures[0].x, 640.0f);
}

}  // namespace
