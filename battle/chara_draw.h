// A fighter on screen: the shadow sheet tinted in the fighter's shadow colour
// on its ground line, then the body sheet over it at the fighter's height.
#pragma once

#include <cstdint>

#include "framework/sprite_component.h"

class UnitChara;

constexpr int kCharaFrameSlots = 30;
constexpr float kIdleFrameTime = 0.24f;

class CharaDraw : public SpriteComponent {
 public:
  explicit CharaDraw(UnitChara* owner);
  // The sheets' tiles are this fighter's own: they go with it.
  ~CharaDraw() override;

  void Draw() override;
  // Gives the tiles of both sheets back to the kit before other sheets are
  // loaded; every slot then draws nothing.
  void ReleaseSheets();
  // Cuts the two sheets into 64x64 tiles (`count` of them, `columns` across
  // and `rows` down) in place of the ones held. The new tiles are cut before
  // the old are given back, so the same sheets again share the picture the
  // kit still holds instead of decoding it anew.
  void ReplaceSheets(const char* body, const char* shadow, int count, int columns, int rows);

  // Tile handles, row by row; slots no sheet fills stay 0 and draw nothing.
  int32_t bodyFrames[kCharaFrameSlots] = {};
  int32_t framesPerRow = 4;
  int32_t shadowFrames[kCharaFrameSlots] = {};
  float frameTime = kIdleFrameTime;  // seconds per idle-row frame
};
