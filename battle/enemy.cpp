#include "battle/enemy.h"

#include "battle/sub_game.h"

Enemy::Enemy(Game* game, SubGame* owner) : UnitChara(game, owner) {
  moveScript.Init();
  SetString("tag", "enemy");
  BindInt("GameState", *owner, "GameState");
  AddInt("Charge", 0);
  ResetStatus();
}

Enemy::~Enemy() { moveScript.Free(); }

void Enemy::ResetStatus() { UnitChara::ResetStatus(); }
void Enemy::LoadStatus(const char*) {}
void Enemy::AddBG(float, bool) {}
void Enemy::ChargeBreak() {}
void Enemy::SetCharge(int) {}
void Enemy::SetResist(int) {}
