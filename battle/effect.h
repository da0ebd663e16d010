// An animation cut from a sheet of 640x640 frames (the panel's marks).
#pragma once

#include "framework/actor.h"

class Effect : public Actor {
 public:
  Effect(Game* game, const char* sheetName);

  void LoadSheet(const char* sheetName);
  void SetFrameRange(int low, int high);
  void SetFrameTime(float seconds);
};
