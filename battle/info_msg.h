// The notice line over the battle.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;

class InfoMsg : public Actor {
 public:
  InfoMsg(Game* game, SubGame* battle);

  void Show(const char* text);

 private:
  ActorLink<SubGame> battle_;
};
