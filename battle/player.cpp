#include "battle/player.h"

#include "battle/sub_game.h"

Player::Player(Game* game, SubGame* owner) : UnitChara(game, owner) {
  SetString("tag", "player");
  BindInt("GameState", *owner, "GameState");
  for (const char* name : {"Add_ATK", "Add_MGC", "Add_HealingCnt", "Add_HealingPow"}) {
    AddInt(name, 0);
  }
  ResetStatus();
}

void Player::ResetStatus() { UnitChara::ResetStatus(); }

void Player::Heal() {}
