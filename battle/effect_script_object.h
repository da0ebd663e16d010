// An effect: one sprite that runs an effect script, one line a frame.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;

class EffectScriptObject : public Actor {
 public:
  EffectScriptObject(Game* game, SubGame* battle, int drawOrder);

  // Back to a free slot of its pool.
  void Reset();

 protected:
  ActorLink<SubGame> subGame;
};

// An effect that runs in every battle state (the story side of a battle).
class ADV_EffectScriptObject : public EffectScriptObject {
 public:
  using EffectScriptObject::EffectScriptObject;
};
