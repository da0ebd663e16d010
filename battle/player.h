// The fighter the person at the controls plays: its reset from the upgrade
// levels, the reading of the virtual buttons, the five action machines, SP
// regeneration, the heal and a move script of its own.
#pragma once

#include <string_view>

#include "battle/mini_script.h"
#include "battle/unit_chara.h"

class Player : public UnitChara {
 public:
  Player(Game* game, SubGame* subGame);
  ~Player() override;

  // Has the sheets decoded ahead of a player being built.
  static void PrefetchSheets();

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // Every value to its round-start state, worked out from the upgrade levels.
  void ResetStatus();
  // The button rules; they read the game's own button array.
  void ProcessButtons();
  void ChargeMagic();
  // "@@Heling": a share of the maximum HP back, and half that share of SP.
  void Heal();
  // One regeneration tick when its interval has passed.
  void RegenerateSP(float deltaTime);
  void RunMoveScript(float deltaTime);

  // The action machines, once a frame in this order (player_actions.cpp).
  void AttackStep(float deltaTime);
  void GuardStep(float deltaTime);
  void DodgeStep();
  void HealStep(float deltaTime);
  void MagicStep(float deltaTime);

  MiniScript moveScript;

 private:
  // The enemy's break gauge is overheated: attacks land as critical hits.
  bool EnemyBreakOverheated() const;
  // "ImgNum" on the last frame of the current row, so that the animation
  // can return to idle.
  void ShowLastFrameOfRow();
  enum class Indicator { kAttack, kGuard };
  // The status panel's "attack" or "guard" indicator, shown or hidden.
  void ShowIndicator(Indicator which, bool shown);
};
