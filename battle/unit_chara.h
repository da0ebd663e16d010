// What both fighters share: their named values (hit points, magic, stamina,
// blink, position, animation, move timer, three upgrade levels), the reset
// to their defaults, the SP economy, the after-hit blink, the move phase, the
// return to the idle row and the arithmetic scripts apply to a named float.
#pragma once

#include <string_view>

#include "framework/actor.h"
#include "framework/actor_link.h"

class CharaDraw;
class SubGame;
struct MiniScript;

// The fill of a bar: now / max, and 0 when the maximum is 0 or less (a
// damaged status file or save must not give a NaN that never reaches 0).
float FillRatio(float now, float max);

// Whether a fighter may hold `value` in the named value: its "HP", "NowHP"
// and "MaxHP" finite and its "MaxHP" above 0. Anything else ends the fight
// in its first frame, or never; every other name passes.
bool IsUsableHitPoint(std::string_view name, float value);

class UnitChara : public Actor {
 public:
  UnitChara(Game* game, SubGame* subGame);

  // Every value to its default; the upgrade levels, "ShadowHandle" and
  // "ShadowFirstPosX" keep theirs.
  void ResetStatus();
  bool IsDead() const { return GetInt("Dead") != 0; }

  // "Add", "Sub", "Mul", "Div" or "Set" on a named float; never below 0;
  // "Add" stops at the maximum for "NowHP" and "NowMP". Hit points that
  // would not be usable are refused with a message and stay as they were.
  virtual void AffectF(std::string_view name, std::string_view op, float value);

  // The SP economy. A payment that empties the gauge still counts and
  // overheats the fighter; false when nothing was paid (a cost of 0, or
  // overheated). A gain past the recast share of the maximum ends an
  // overheat.
  bool UseSP(float cost);
  void AddSP(float amount);

  // An effect of `kind` from this fighter (its "tag") at `target`.
  void StartEffect(std::string_view target, int kind);
  // Back to the idle row once an action row shows its last frame.
  void ResetAnimation();

  // Once a frame: the after-hit blink and the two-phase move timer.
  void UpdateBlink(float deltaTime);
  void UpdateMovePhase(float deltaTime);
  // Starts a move unless one runs; it moves nothing itself.
  void MoveStep(float duration);

  // "@@SetFloat:name,op,value" and "@@SetInt:name,value".
  void SetFloatCommand(const char* argument);
  void SetIntCommand(const char* argument);
  // "@@ifGoto:list" in a fighter's own move script: jumps `script` (the
  // caller's) to the first label whose condition holds. A name reads this
  // fighter, "P_" the battle's player and "M_" the battle object.
  void IfGoto(const char* list, MiniScript& script);
  float ReadOperand(std::string_view name) const;

  CharaDraw* charaDraw = nullptr;  // made by the derived fighter, owned as a component

 protected:
  // A registered value's cell; the names the fighters step every frame all
  // exist from construction on, and any other name is a slip (see Lookup).
  int& IntRef(std::string_view name);
  float& FloatRef(std::string_view name);

  ActorLink<SubGame> subGame;
  int movePhase = 0;  // 0 no move, 1 moving, 2 settling after a move
};
