// The status panel: both fighters' bars, heal charges and state marks.
#pragma once

#include "battle/effect.h"
#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;
class Player;
class Enemy;

class Cockpit : public Actor {
 public:
  Cockpit(Game* game, SubGame* battle, Player* player, Enemy* enemy);

  ActorLink<Effect> resistMark;
  ActorLink<Effect> chargeMark;
  ActorLink<Effect> attackMark;
  ActorLink<Effect> guardMark;
};
