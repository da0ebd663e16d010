#include "battle/enemy.h"

#include "battle/sub_game.h"

Enemy::Enemy(Game* game, SubGame* owner) : UnitChara(game, owner) {
  SetString("tag", "enemy");
  BindInt("GameState", *owner, "GameState");
  ResetStatus();
}

void Enemy::ResetStatus() { UnitChara::ResetStatus(); }
