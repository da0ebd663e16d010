// The sprite that draws a fighter: a tinted shadow and a body, each a tile of
// its own sheet, both picked by the fighter's "ImgNum".
#pragma once

#include "framework/sprite_component.h"

class UnitChara;

class CharaDraw : public SpriteComponent {
 public:
  explicit CharaDraw(UnitChara* owner);

  void Draw() override;

  int bodyFrames[30] = {};
  int framesPerRow = 4;
  int shadowFrames[30] = {};
  float frameTime = 0.24f;  // seconds per idle-row frame
};
