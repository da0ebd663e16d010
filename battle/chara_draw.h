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

  // Tile handles, row by row; slots no sheet fills stay 0 and draw nothing.
  int32_t bodyFrames[kCharaFrameSlots] = {};
  int32_t framesPerRow = 4;
  int32_t shadowFrames[kCharaFrameSlots] = {};
  float frameTime = kIdleFrameTime;  // seconds per idle-row frame
};
