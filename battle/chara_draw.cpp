/*
 * Draws one fighter from two tables of tile handles cut from image sheets. Each frame the shadow
 * tile for the fighter's "ImgNum" is drawn tinted at its ground line, then the body tile untinted
 * at its height. ReplaceSheets fills the tables, while ReleaseSheets and the destructor empty
 * them.
 */
#include "battle/chara_draw.h"

#include <algorithm>

#include "battle/unit_chara.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// The tile of `frames` at `index`, or -1 when the index lies outside the
// table or the slot holds no picture.
int TileAt(const int32_t (&frames)[kCharaFrameSlots], int index) {
  // Frame 30 or -1 gives -1 here, so an unknown frame draws nothing rather than reading past the
  // table.
  if (index < 0 || index >= kCharaFrameSlots) return -1;
  const int handle = frames[index];
  return handle == 0 ? -1 : handle;
}

}  // namespace

CharaDraw::CharaDraw(UnitChara* owner) : SpriteComponent(owner, draw_order::kFighters) {}

CharaDraw::~CharaDraw() { ReleaseSheets(); }

void CharaDraw::ReleaseSheets() {
  for (int32_t* frames : {bodyFrames, shadowFrames}) {
    for (int i = 0; i < kCharaFrameSlots; ++i) {
      // Only positive handles are given back, and every slot is zeroed, so a second release gives
      // nothing back twice.
      if (frames[i] > 0) ReleaseHandle(frames[i]);
      frames[i] = 0;
    }
  }
}

void CharaDraw::ReplaceSheets(const char* body, const char* shadow, int count, int columns,
                              int rows) {
  int32_t newBody[kCharaFrameSlots] = {};
  int32_t newShadow[kCharaFrameSlots] = {};
  LoadImageTiles(body, count, columns, rows, 64, 64, newBody);
  LoadImageTiles(shadow, count, columns, rows, 64, 64, newShadow);
  ReleaseSheets();
  std::copy(std::begin(newBody), std::end(newBody), bodyFrames);
  std::copy(std::begin(newShadow), std::end(newShadow), shadowFrames);
}

void CharaDraw::Draw() {
  const Actor& fighter = *owner();
  // A nonzero blink state hides the whole fighter this frame, shadow included.
  if (fighter.GetInt("BlinkState") != 0) return;
  const int frame = fighter.GetInt("ImgNum");
  const int x = SaturatingInt(fighter.GetFloat("CharaPosX"));
  auto drawTile = [&](int handle, int y) {
    if (handle != -1) DrawImageRotated(x, y, scale, angle, handle, 1, reverseX, 0);
  };

  const uint32_t shadow = static_cast<uint32_t>(fighter.GetInt("ShadowColor"));
  // "ShadowColor" is packed as 0xRRGGBB: 0x204060 tints by 32, 64 and 96.
  SetTintColor((shadow >> 16) & 255, (shadow >> 8) & 255, shadow & 255);
  drawTile(TileAt(shadowFrames, frame), SaturatingInt(fighter.y));
  // The tint goes back to white so the body keeps its own colours.
  SetTintColor(255, 255, 255);
  drawTile(TileAt(bodyFrames, frame), SaturatingInt(fighter.GetFloat("CharaPosY")));
}
