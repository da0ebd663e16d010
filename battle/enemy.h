// The opponent of a battle.
#pragma once

#include "battle/unit_chara.h"

class Enemy : public UnitChara {
 public:
  Enemy(Game* game, SubGame* subGame);

  void ResetStatus();
};
