// The battle's notice on the running game: its box width from the text and
// its two seconds on screen.
#include "battle/info_msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/kit.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/headless_draws.h"

namespace {

using headless::DrawKind;
using headless::DrawRecord;

// 2 seconds at 64 frames a second; the notice goes in the frame after.
constexpr int kFramesInTwoSeconds = 128;

class InfoMsgTest : public battle_testing::BattleTest {
 protected:
  void SetUp() override {
    harness.tree().WritePng("trial/img/box/msg_box.png", 18, 18);
    StartBattle({"@@waite:menu"});
    notice = battle().infoMsg.get();
    ASSERT_NE(notice, nullptr);
  }

  // What the last frame drew of the notice: other windows share its box
  // picture and font, so the line is told by its place and the box by its
  // tiles.
  std::vector<DrawRecord> NoticeDraws(DrawKind kind) {
    const int* tiles = notice->box()->draw()->tiles;
    std::vector<DrawRecord> found;
    for (const DrawRecord& draw : battle_testing::OfKind(harness.LastFrame(), kind)) {
      const bool line = kind == DrawKind::Text && draw.handle == font28 && draw.y == 151.5f;
      const bool piece = kind == DrawKind::Quad && std::count(tiles, tiles + 9, draw.handle) > 0;
      if (line || piece) found.push_back(draw);
    }
    return found;
  }

  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const DrawRecord& draw : NoticeDraws(DrawKind::Text)) texts.push_back(draw.text);
    return texts;
  }

  InfoMsg* notice = nullptr;
};

TEST_F(InfoMsgTest, StartsHidden) {
  harness.Step();
  EXPECT_EQ(notice->box()->visible, 0);
  EXPECT_TRUE(NoticeDraws(DrawKind::Quad).empty());
  EXPECT_TRUE(ShownTexts().empty());
}

struct Width {
  const char* name;
  const char* text;
  float innerWidth;  // twice the 28-pixel font plus the measured text
};

void PrintTo(const Width& w, std::ostream* out) { *out << w.name; }

class NoticeWidthTest : public InfoMsgTest, public ::testing::WithParamInterface<Width> {};

TEST_P(NoticeWidthTest, BoxFitsTheTextCentredOnIt) {
  ASSERT_EQ(font28Size, 28);
  notice->Show(GetParam().text);
  EXPECT_FLOAT_EQ(notice->box()->innerSize.x, GetParam().innerWidth);
  EXPECT_FLOAT_EQ(notice->box()->innerSize.y, 39.0f);  // the inner height stays
  harness.Step();
  const std::vector<DrawRecord> texts = NoticeDraws(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, GetParam().text);
  const float textWidth = GetParam().innerWidth - 56.0f;
  EXPECT_FLOAT_EQ(texts[0].x, 640.0f - textWidth / 2.0f);
  EXPECT_FLOAT_EQ(texts[0].y, 165.5f - 14.0f);
  EXPECT_EQ(texts[0].colour, PackColor(200, 200, 200));
  EXPECT_EQ(texts[0].handle, font28);
  // The box around it: nine pieces, the centre piece as wide as the inside.
  const std::vector<DrawRecord> quads = NoticeDraws(DrawKind::Quad);
  ASSERT_EQ(quads.size(), 9u);
  EXPECT_FLOAT_EQ(quads[0].corners[1].x - quads[0].corners[0].x, GetParam().innerWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NoticeWidthTest,
    ::testing::Values(Width{"SevenFullWidth", "ブレイクダウン", 56.0f + 7 * 28.0f},
                      Width{"Narrow", "Break!", 56.0f + 6 * 14.0f},
                      Width{"Mixed", "HP回復", 56.0f + 2 * 14.0f + 2 * 28.0f},
                      Width{"Empty", "", 56.0f}),
    [](const ::testing::TestParamInfo<Width>& info) { return std::string(info.param.name); });

TEST_F(InfoMsgTest, NoticeStaysTwoSecondsThenTurnsBlankAndHides) {
  notice->Show("Down chance!");
  harness.Step(kFramesInTwoSeconds);  // exactly 2 s: not yet more
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Down chance!"});
  harness.Step();
  EXPECT_TRUE(ShownTexts().empty());
  EXPECT_EQ(notice->box()->visible, 0);
  EXPECT_STREQ(notice->text()->text(), "\xE3\x80\x80");
  EXPECT_FLOAT_EQ(notice->shownTime(), 0.0f);
  // Hidden, the blank is set again every two seconds and stays hidden.
  harness.Step(kFramesInTwoSeconds + 1);
  EXPECT_EQ(notice->box()->visible, 0);
  EXPECT_FLOAT_EQ(notice->shownTime(), 0.0f);
}

TEST_F(InfoMsgTest, NewNoticeReplacesTheOldAndGetsItsOwnTwoSeconds) {
  notice->Show("first");
  harness.Step(64);
  notice->Show("second");
  harness.Step(kFramesInTwoSeconds);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"second"});
  harness.Step();
  EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(InfoMsgTest, NoticeIsDrawnWhateverTheCurtain) {
  ASSERT_EQ(battle().GetFloat("CurtainAlpha"), 0.0f);
  notice->Show("Break!");
  harness.Step();
  const std::vector<DrawRecord> quads = NoticeDraws(DrawKind::Quad);
  ASSERT_FALSE(quads.empty());
  // The box sets its own blend, full opacity, despite the closed curtain.
  EXPECT_EQ(quads[0].state.blendMode, kBlendAlpha);
  EXPECT_EQ(quads[0].state.blendParam, 255);
}

TEST_F(InfoMsgTest, RetiredNoticeTakesItsBoxAlong) {
  notice->Show("Break!");
  ActorLink<WindBox> box(notice->box());
  notice->SetState(1);
  notice = nullptr;
  harness.Step();  // the notice is deleted at the end of this frame
  harness.Step();  // and the box it marked dead by the end of the next
  EXPECT_FALSE(box);
}

}  // namespace
