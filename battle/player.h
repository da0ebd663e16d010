// The fighter the person at the controls plays.
#pragma once

#include "battle/unit_chara.h"

class Player : public UnitChara {
 public:
  Player(Game* game, SubGame* subGame);

  void ResetStatus();
  // "@@Heling": one heal charge.
  void Heal();
};
