// The effect scripts the battle preloads and the kinds of effect the fighters
// and the hit resolution start by id.
#pragma once

#include <string>

constexpr int kEffectScriptCount = 45;
constexpr int kEffectScriptLines = 100;
constexpr int kEffectLineSize = 200;
// Large (900 KB): the battle keeps it on the heap, zero-filled.
struct EffectScriptTable {
  char scripts[kEffectScriptCount][kEffectScriptLines][kEffectLineSize];
  // A script that runs past its last line is said so once a battle, not
  // once a frame for every effect that runs it.
  bool overrunReported[kEffectScriptCount];
};

struct EffectKind {
  int scriptIndex = 0;
  std::string folder;  // an image sub-folder ending in "/"
};

// The kinds the fighters and the hit resolution start, by id. The id is also
// the kind's script index, so the first scripts of the list are these kinds'
// scripts in this order.
namespace effect_kind {
enum Id : int {
  kAttack,
  kMagic,
  kHealing,
  kBreakDown,
  kDeflectAttack,
  kDeflectMagic,
  kDeflectAll,
  kAttackHit,
  kMagicHit,
  kGuardStand,
  kGuard,
  kMagicPowUp,
  kResistOn,
  kAttack2,
  kMagic2,
  kCastOff,
  kPowerUp,
  kCharge,
  kDodgeM,
  kDodgeAct,
  kCritical,
  kCriticalHit,
  kMagic3,
  kBreakAttack,
  kHomingAttack,
  kBreakMagic,
  kHomingMagic,
  kCount
};
}  // namespace effect_kind

// Each kind's name, by which effect scripts start it, and its pictures.
struct EffectKindName {
  effect_kind::Id id;
  const char* name;
  const char* folder;
};
constexpr EffectKindName kEffectKinds[] = {
    {effect_kind::kAttack, "Attack", "attack/"},
    {effect_kind::kMagic, "Magic", "magic/"},
    {effect_kind::kHealing, "Healing", "healing/"},
    {effect_kind::kBreakDown, "BreakDown", "breakdown/"},
    {effect_kind::kDeflectAttack, "Deflect_Attack", "deflect_1/"},
    {effect_kind::kDeflectMagic, "Deflect_Magic", "deflect_2/"},
    {effect_kind::kDeflectAll, "Deflect_ALL", "deflect_3/"},
    {effect_kind::kAttackHit, "AttackHit", "attack/"},
    {effect_kind::kMagicHit, "MagicHit", "magic/"},
    {effect_kind::kGuardStand, "GuardStand", "guardStand/"},
    {effect_kind::kGuard, "Guard", "guard/"},
    {effect_kind::kMagicPowUp, "MagicPowUp", "magicPowUp/"},
    {effect_kind::kResistOn, "ResistOn", "resistOn/"},
    {effect_kind::kAttack2, "Attack2", "attack/"},
    {effect_kind::kMagic2, "Magic2", "magic/"},
    {effect_kind::kCastOff, "CastOff", "castoff/"},
    {effect_kind::kPowerUp, "PowerUp", "powerup/"},
    {effect_kind::kCharge, "Charge", "Charge/"},
    {effect_kind::kDodgeM, "DodgeM", "deflect_2/"},
    {effect_kind::kDodgeAct, "DodgeAct", "deflect_3/"},
    {effect_kind::kCritical, "Critical", "Critical/"},
    {effect_kind::kCriticalHit, "CriticalHit", "Critical/"},
    {effect_kind::kMagic3, "Magic3", "magic/"},
    {effect_kind::kBreakAttack, "BreakAttack", "break_A/"},
    {effect_kind::kHomingAttack, "HomingAttack", "homing_A/"},
    {effect_kind::kBreakMagic, "BreakMagic", "break_M/"},
    {effect_kind::kHomingMagic, "HomingMagic", "homing_M/"},
};
constexpr int kEffectKindCount = sizeof kEffectKinds / sizeof kEffectKinds[0];

// The table is indexed by id: every kind in it once, in id order.
constexpr bool KindsInIdOrder() {
  for (int i = 0; i < kEffectKindCount; ++i) {
    if (kEffectKinds[i].id != i) return false;
  }
  return true;
}
static_assert(kEffectKindCount == effect_kind::kCount && KindsInIdOrder(),
              "kEffectKinds lists every effect kind once, in id order");

// Reads "trial/script_list.txt" and the scripts it names into `table`, which
// starts empty, in list order; returns how many were loaded (0..45). A listed
// file that cannot be opened takes no index, so the files after it move up.
int LoadScriptList(EffectScriptTable& table);
// Has the list read ahead; its scripts are read ahead once it is parsed.
void PrefetchScriptList();
