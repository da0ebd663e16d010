/*
 * Tests sprite, text and message components drawing through the headless backend. The fixture
 * writes an 8x4 PNG into a temporary tree, loads it, and makes a font of size 28. DrawFrame runs
 * game.Draw, keeps the last frame's draw records without the state changes, and then presents. The
 * tests check draw order, placement and flags, hiding, removal from the game's sprite list, and
 * how text is measured, converted and cut to its stored field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ostream>

#include "app/game.h"
#include "framework/actor.h"
#include "framework/message.h"
#include "framework/sprite_component.h"
#include "framework/text_sprite_component.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
    tree.WritePng("img.png", 8, 4);
    image = LoadImageFile("img.png", 0);
    font28 = CreateFontToHandle("", 28, 4, kFontTypeAntialiasing);
  }

  // What the draw list drew, without the state changes.
  std::vector<DrawRecord> DrawFrame() {
    // The records are read from Frames().back() before PresentFrame, so they belong to the frame
    // this Draw built.
    game.Draw();
    std::vector<DrawRecord> draws;
    for (const DrawRecord& record : headless::Frames().back().draws) {
      if (record.kind != DrawKind::State) draws.push_back(record);
    }
    PresentFrame();
    return draws;
  }

  testing_support::TempTree tree;
  Game game;
  int image = -1;
  int font28 = -1;
};

// Lower draw order draws first (3 before 5), and the two 5s keep creation order. The scales only
// tell the three sprites apart.
TEST_F(SpriteTest, DrawOrderTiesKeepCreationOrder) {
  Actor actor(&game);
  auto* first5 = new SpriteComponent(&actor, 5);
  auto* second5 = new SpriteComponent(&actor, 5);
  auto* three = new SpriteComponent(&actor, 3);
  first5->SetTexture(image);
  second5->SetTexture(image);
  three->SetTexture(image);
  first5->scale = 1.0f;
  second5->scale = 2.0f;
  three->scale = 3.0f;

  std::vector<DrawRecord> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].scale, 3.0);
  EXPECT_EQ(draws[1].scale, 1.0);
  EXPECT_EQ(draws[2].scale, 2.0);
}

// The image goes at the owner plus the offset, (100+10, 50-5) = (110, 45), and size() comes from
// the 8x4 texture. reverseX shows as mirrorX.
TEST_F(SpriteTest, ImageIsCentredOnOwnerPlusOffset) {
  Actor actor(&game);
  actor.x = 100.0f;
  actor.y = 50.0f;
  auto* sprite = new SpriteComponent(&actor, 5);
  sprite->SetOffset({10.0f, -5.0f});
  sprite->SetTexture(image);
  sprite->angle = 0.5f;
  sprite->reverseX = 1;
  EXPECT_EQ(sprite->size().x, 8.0f);
  EXPECT_EQ(sprite->size().y, 4.0f);

  std::vector<DrawRecord> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, DrawKind::Image);
  EXPECT_EQ(draws[0].handle, image);
  EXPECT_EQ(draws[0].x, 110.0f);
  EXPECT_EQ(draws[0].y, 45.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(draws[0].angle), 0.5f);
  EXPECT_TRUE(draws[0].transparent);
  EXPECT_TRUE(draws[0].mirrorX);
  EXPECT_FALSE(draws[0].mirrorY);
}

// A sprite with texture -1 draws nothing, and a hidden owner hides its sprite, text and message.
// "abc" still measures 42, so a narrow character is 14 wide at size 28.
TEST_F(SpriteTest, HiddenOwnersAndMissingTexturesDrawNothing) {
  Actor shown(&game);
  Actor hidden(&game);
  hidden.visible = 0;
  new SpriteComponent(&shown, 5);  // texture -1
  (new SpriteComponent(&hidden, 5))->SetTexture(image);
  auto* text = new TextSpriteComponent(&hidden, 6);
  text->font = font28;
  text->SetText("abc");
  (new Message(&hidden, 7, font28))->SetText("hello");

  EXPECT_TRUE(DrawFrame().empty());
  EXPECT_EQ(text->width, 42.0f);  // a hidden text keeps its measured size
}

// Clearing the texture with -1 keeps the last size, 8 wide.
TEST_F(SpriteTest, SetTextureMinusOneKeepsTheSize) {
  Actor actor(&game);
  auto* sprite = new SpriteComponent(&actor, 5);
  sprite->SetTexture(image);
  sprite->SetTexture(-1);
  EXPECT_EQ(sprite->texture(), -1);
  EXPECT_EQ(sprite->size().x, 8.0f);
}

// Deleting the actor takes both its components out of game.sprites(); a Message counts as one of
// them.
TEST_F(SpriteTest, SpritesLeaveTheDrawListWithTheirActor) {
  auto* actor = new Actor(&game);
  new SpriteComponent(actor, 5);
  new Message(actor, 6, font28);
  size_t before = game.sprites().size();
  delete actor;
  EXPECT_EQ(game.sprites().size(), before - 2);
}

struct WidthCase {
  const char* text;
  int align;
  const char* stored;
  float width;
  float adjustX;
};

// gtest uses this to name a case in failure output instead of dumping its bytes.
void PrintTo(const WidthCase& c, std::ostream* out) { *out << '"' << c.text << "\" aligned " << c.align; }

class TextWidthTest : public SpriteTest, public ::testing::WithParamInterface<WidthCase> {};

// At size 28 a narrow character is 14 wide and a wide one 28. "ab\ncd" stores five bytes, the line
// feed among them, for 5 × 14 = 70. adjustX is 0 for align 1, -width/2 for align 2 (-84 for 168),
// and -width for align 0 (-28).
TEST_P(TextWidthTest, MeasuresNarrowAndWideCharacters) {
  const WidthCase& c = GetParam();
  Actor actor(&game);
  auto* text = new TextSpriteComponent(&actor, 5);
  text->font = font28;
  text->align = c.align;
  text->SetText(c.text);
  EXPECT_STREQ(text->text(), c.stored);
  EXPECT_EQ(text->width, c.width);
  EXPECT_EQ(text->height, 28.0f);
  EXPECT_EQ(text->adjustX, c.adjustX);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWidthTest,
    ::testing::Values(WidthCase{"ab\\ncd", 1, "ab\ncd", 70.0f, 0.0f},
                      WidthCase{"ボタン再配置", 2, "ボタン再配置", 168.0f, -84.0f},
                      WidthCase{"ab", 0, "ab", 28.0f, -28.0f},
                      WidthCase{"", 0, "", 0.0f, 0.0f},
                      // "é" is two bytes outside the wide ranges: two narrow characters.
                      WidthCase{"é", 1, "é", 28.0f, 0.0f}));

// "%d" is drawn as text, not used as a format. The 70-wide text is centred at 200 - 35, and the
// colour packs to 0x010203.
TEST_F(SpriteTest, TextIsDrawnUnchangedAtItsAlignedPosition) {
  Actor actor(&game);
  actor.x = 200.0f;
  actor.y = 30.0f;
  auto* text = new TextSpriteComponent(&actor, 5);
  text->font = font28;
  text->colour = PackColor(1, 2, 3);
  text->align = TextSpriteComponent::kCentre;
  text->SetText("100%d");

  std::vector<DrawRecord> draws = DrawFrame();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, DrawKind::Text);
  EXPECT_EQ(draws[0].text, "100%d");
  EXPECT_EQ(draws[0].x, 200.0f - 35.0f);
  EXPECT_EQ(draws[0].y, 30.0f);
  EXPECT_EQ(draws[0].colour, 0x010203u);
  EXPECT_EQ(draws[0].handle, font28);
}

// 198 bytes plus a 3-byte character would end at byte 201, so the whole character is left out.
TEST_F(SpriteTest, OverlongTextIsCutAtACharacterBoundary) {
  Actor actor(&game);
  auto* text = new TextSpriteComponent(&actor, 5);
  text->font = font28;
  std::string longText(198, 'a');
  longText += "あ";  // would end at byte 201
  text->SetText(longText);
  EXPECT_EQ(std::string(text->text()), std::string(198, 'a'));
}

// The field holds 199 bytes of converted text: the cut counts what is
// stored, after each "\\n" pair has become one line feed.
TEST_F(SpriteTest, StoredTextIsConvertedThenCutToTheField) {
  struct Case {
    const char* name;
    std::string given;
    std::string stored;
  };
  std::string wides;
  for (int i = 0; i < 70; ++i) wides += "あ";
  std::string pairs;
  for (int i = 0; i < 150; ++i) pairs += "\\n";
  // Seventy 3-byte characters (210 bytes) keep 66 of them (198 bytes). 150 pairs (300 bytes given)
  // store as 150 line feeds. In the last case 150 + 48 = 198 bytes, and the next 3-byte character
  // would pass 199.
  const Case cases[] = {
      {"a pair becomes a line feed", "a\\nb\\", "a\nb\\"},
      {"text after a zero is dropped", std::string("ab\0cd", 5), "ab"},
      {"wide characters cut before the one that would pass byte 199", wides, wides.substr(0, 198)},
      {"pairs count once converted", pairs, std::string(150, '\n')},
      {"199 bytes fit whole", "x" + wides.substr(0, 198), "x" + wides.substr(0, 198)},
      {"pairs then a wide character across the cut", pairs + std::string(48, 'b') + "あい",
       std::string(150, '\n') + std::string(48, 'b')},
  };
  Actor actor(&game);
  auto* text = new TextSpriteComponent(&actor, 5);
  text->font = font28;
  // One component takes every case in turn, so each SetText must replace all of the earlier text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text->SetText(c.given);
    EXPECT_EQ(std::string(text->text()), c.stored);
  }
}

}  // namespace
