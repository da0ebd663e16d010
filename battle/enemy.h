// The opponent of a battle.
#pragma once

#include "battle/mini_script.h"
#include "battle/unit_chara.h"

class Enemy : public UnitChara {
 public:
  Enemy(Game* game, SubGame* subGame);
  ~Enemy() override;

  void ResetStatus();
  void LoadStatus(const char* path);
  // The break gauge; a full gauge breaks only on a further gain when
  // `checkFull` is set.
  void AddBG(float amount, bool checkFull);
  void ChargeBreak();
  void SetCharge(int level);
  void SetResist(int kind);

  MiniScript moveScript;
};
