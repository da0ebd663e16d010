#include <cstdint>

#include "app/game.h"
#include "app/globals.h"
#include "battle/cockpit.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// One bar's frame on screen; its fill runs from the left edge.
struct BarRow {
  float left, right, top, bottom;
};

// A row of the panel: its label at `labelX`, the bar after one and a half
// font sizes, all rows of a column ending at the same right edge.
BarRow Row(float labelX, float top, float fontSize) {
  return {labelX + 1.5f * fontSize, labelX + 282.0f, top, top + fontSize};
}

void FilledRect(float x1, float y1, float x2, float y2, uint32_t colour) {
  DrawRectSmooth(x1, y1, x2, y2, colour, 1, 1.0f);
}

void OutlineRect(float x1, float y1, float x2, float y2, uint32_t colour) {
  DrawRectSmooth(x1, y1, x2, y2, colour, 0, 1.0f);
}

void BarBack(const BarRow& row) {
  FilledRect(row.left, row.top, row.right, row.bottom, PackColor(60, 60, 60));
}

void BarFill(const BarRow& row, float length, uint32_t colour) {
  FilledRect(row.left, row.top, row.left + length, row.bottom, colour);
}

// The lower part of a row, from 10 pixels below its top: charge and guard
// return.
void BarStripe(const BarRow& row, float length) {
  FilledRect(row.left, row.top + 10.0f, row.left + length, row.bottom, PackColor(248, 234, 56));
}

void BarFrame(const BarRow& row) {
  OutlineRect(row.left, row.top, row.right, row.bottom, PackColor(40, 40, 40));
}

// A bar with nothing over its fill.
void PlainBar(const BarRow& row, float length, uint32_t colour) {
  BarBack(row);
  BarFill(row, length, colour);
  BarFrame(row);
}

void Label(float x, float y, const char* text) {
  DrawStringAt(x, y, text, PackColor(255, 255, 255), font19);
}

}  // namespace

CockpitDraw::CockpitDraw(Actor* owner, int drawOrder) : SpriteComponent(owner, drawOrder) {
  Game& game = *owner->game();
  itemIcon = game.LoadImage("trial/img/item/0000.png");
  emptyItemIcon = game.LoadImage("trial/img/item/0001.png");
  state2Icon = game.LoadImage("trial/img/item/0010.png");
}

void CockpitDraw::Draw() {
  // Drawn whatever the panel's visibility: the curtain's alpha hides it.
  const Actor& panel = *owner();
  const float f = static_cast<float>(GetFontPixelSize(font19));
  const int alpha = SaturatingInt(panel.GetFloat("alpha"));
  const float barWidth = panel.GetFloat("barW");

  SetBlendMode(kBlendAlpha, static_cast<int>(alpha * 0.5));
  FilledRect(320.0f, 216.0f, 960.0f, 440.0f, PackColor(30, 30, 30));
  // Left in force: the curtain's back switch ends it after the battle layer.
  SetBlendMode(kBlendAlpha, alpha);

  Label(340.0f, 226.0f, "HP");
  Label(340.0f, 226.0f + 1.5f * f, "MP");
  Label(340.0f, 226.0f + 3.0f * f, "SP");

  const BarRow hp = Row(340.0f, 226.0f, f);
  PlainBar(hp, panel.GetFloat("Player_HPRatioSize"), PackColor(190, 20, 10));

  const BarRow mp = Row(340.0f, 226.0f + 1.5f * f, f);
  BarBack(mp);
  BarFill(mp, panel.GetFloat("Player_MPRatioSize"), PackColor(100, 70, 200));
  BarStripe(mp, panel.GetFloat("Player_CGRatioSize"));
  // Ticks at a fifth of a full bar each.
  for (int i = 0; i < 4; ++i) {
    const float x = mp.left + 0.2f * barWidth * static_cast<float>(i + 1);
    FilledRect(x, mp.top + 2.0f, x + 3.0f, mp.bottom - 2.0f, PackColor(40, 40, 40));
  }
  BarFrame(mp);

  const BarRow sp = Row(340.0f, 226.0f + 3.0f * f, f);
  BarBack(sp);
  BarFill(sp, panel.GetFloat("Player_SPRatioSize"), PackColor(70, 200, 100));
  BarStripe(sp, panel.GetFloat("Player_GReturnRatioSize"));
  BarFrame(sp);

  const float itemTop = 226.0f + 4.5f * f;
  FilledRect(340.0f, itemTop, 404.0f, itemTop + 64.0f, PackColor(120, 120, 120));
  OutlineRect(340.0f, itemTop, 404.0f, itemTop + 64.0f, PackColor(40, 40, 40));
  const int charges = panel.GetInt("HelingCnt");
  if (panel.GetInt("State2") != 0) {
    DrawImageRotatedF(372.0f, itemTop + 37.0f, 1.0, 0.0, state2Icon, 1, 0, 0);
  } else {
    DrawImageRotatedF(372.0f, itemTop + 37.0f, 1.0, 0.0, charges != 0 ? itemIcon : emptyItemIcon,
                      1, 0, 0);
    DrawFormattedStringAt(389.0f, itemTop + 44.0f, PackColor(230, 230, 230), font19, "%d",
                          charges);
  }

  Label(660.0f, 226.0f, "HP");
  Label(660.0f, 226.0f + 1.5f * f, "BG");

  const BarRow enemyHp = Row(660.0f, 226.0f, f);
  PlainBar(enemyHp, panel.GetFloat("Enemy_HPRatioSize"), PackColor(190, 20, 10));

  const BarRow enemyBg = Row(660.0f, 226.0f + 1.5f * f, f);
  PlainBar(enemyBg, panel.GetFloat("Enemy_BGRatioSize"), PackColor(248, 234, 56));
}
