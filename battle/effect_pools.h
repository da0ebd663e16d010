// The battle's effects: the effect scripts read once when the battle is
// built, the kinds by name, and two pools of effect objects reused for every
// effect started, so that starting one during a fight reads no file and
// makes no actor. The battle pool runs only while the fight is in play; the
// story-side pool in every state.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battle/effect_kind.h"
#include "battle/effect_script_object.h"
#include "framework/actor_link.h"

class Game;
class SubGame;
class UnitChara;

class EffectPools {
 public:
  // `battle` owns the pools; its fighters are the effects' owners and
  // targets.
  explicit EffectPools(SubGame& battle);
  EffectPools(const EffectPools&) = delete;
  EffectPools& operator=(const EffectPools&) = delete;

  // The listed scripts into the table, then the kinds.
  void LoadScripts();
  void RegisterEffects();
  // The 50 battle effects, then the 30 story-side ones; they join the
  // game's actors in that order.
  void Build(Game* game);
  // Every battle effect back to a free slot.
  void ResetBattleEffects();
  // Every effect marked dead, the battle's first; one already deleted (at
  // shut-down) is skipped.
  void Retire();

  // A kind's script index and picture folder; false for an unknown id.
  static bool EffectFolderOf(int id, int& scriptIndex, std::string_view& folder);
  // The lowest free slot of each pool, -1 when all are busy.
  int FindFreeEffect() const;
  int FindFreeAdvEffect() const;
  // By kind id for the fight; by script index for the story side.
  void CreateEffect(std::string_view caller, std::string_view target, int kind);
  void SpawnAdvEffect(const char* text);
  void BurstAdvEffects(const char* text);
  // `owner` is the fighter of the effect whose script asked; null for none.
  void EffectRush(const char* text, UnitChara* owner);

  std::array<ActorLink<EffectScriptObject>, 50> effectPool;
  std::array<ActorLink<ADV_EffectScriptObject>, 30> advEffectPool;
  std::map<std::string, EffectKind, std::less<>> effectKinds;
  std::unique_ptr<EffectScriptTable> effectScripts;
  int effectScriptCount = 0;

 private:
  SubGame& battle_;
};
