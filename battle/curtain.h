// The fade over the battle layer: a blend bracket around the panel, floor,
// fighters, effects and marks, whose alpha eases towards shown or hidden.
#pragma once

#include "framework/actor.h"
#include "framework/blend_bracket.h"

class SubGame;

class Curtain : public Actor {
 public:
  // Its "alpha" is the battle's "CurtainAlpha", which must exist.
  Curtain(Game* game, SubGame* battle);

  void UpdateActor(float deltaTime) override;

  // Towards 255 (show) or 0 over `seconds`, from the alpha reached so far.
  void Fade(bool show, float seconds);
  void UpdateFade(float deltaTime);

  bool fading() const { return fading_; }

 private:
  BlendFront* front_;  // holds the alpha cell; the back switch needs no keeping
  bool fading_ = false;
  float fromAlpha_ = 0.0f;
  float toAlpha_ = 0.0f;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
};
