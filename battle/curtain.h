// The fade over the battle layer.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;

class Curtain : public Actor {
 public:
  Curtain(Game* game, SubGame* battle);

  // Towards 255 (show) or 0 over `seconds`.
  void Fade(bool show, float seconds);

 private:
  ActorLink<SubGame> battle_;
};
