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

// The kinds by id; the id is also the kind's script index, so the first
// scripts of the list are these kinds' scripts in this order.
struct EffectKindName {
  const char* name;
  const char* folder;
};
constexpr EffectKindName kEffectKinds[] = {
    {"Attack", "attack/"},
    {"Magic", "magic/"},
    {"Healing", "healing/"},
    {"BreakDown", "breakdown/"},
    {"Deflect_Attack", "deflect_1/"},
    {"Deflect_Magic", "deflect_2/"},
    {"Deflect_ALL", "deflect_3/"},
    {"AttackHit", "attack/"},
    {"MagicHit", "magic/"},
    {"GuardStand", "guardStand/"},
    {"Guard", "guard/"},
    {"MagicPowUp", "magicPowUp/"},
    {"ResistOn", "resistOn/"},
    {"Attack2", "attack/"},
    {"Magic2", "magic/"},
    {"CastOff", "castoff/"},
    {"PowerUp", "powerup/"},
    {"Charge", "Charge/"},
    {"DodgeM", "deflect_2/"},
    {"DodgeAct", "deflect_3/"},
    {"Critical", "Critical/"},
    {"CriticalHit", "Critical/"},
    {"Magic3", "magic/"},
    {"BreakAttack", "break_A/"},
    {"HomingAttack", "homing_A/"},
    {"BreakMagic", "break_M/"},
    {"HomingMagic", "homing_M/"},
};
constexpr int kEffectKindCount = sizeof kEffectKinds / sizeof kEffectKinds[0];

// The ids the fighters and the hit resolution start.
namespace effect_kind {
constexpr int kHealing = 2;
constexpr int kBreakDown = 3;
constexpr int kDeflectAttack = 4;
constexpr int kDeflectMagic = 5;
constexpr int kDeflectAll = 6;
constexpr int kAttackHit = 7;
constexpr int kMagicHit = 8;
constexpr int kGuard = 10;
constexpr int kResistOn = 12;
constexpr int kAttack2 = 13;
constexpr int kMagic2 = 14;
constexpr int kCastOff = 15;
constexpr int kCharge = 17;
constexpr int kDodgeM = 18;
constexpr int kDodgeAct = 19;
constexpr int kCritical = 20;
constexpr int kCriticalHit = 21;
constexpr int kMagic3 = 22;
}  // namespace effect_kind

// Reads "trial/script_list.txt" and the scripts it names into `table`, which
// starts empty, in list order; returns how many were loaded (0..45). A listed
// file that cannot be opened takes no index, so the files after it move up.
int LoadScriptList(EffectScriptTable& table);
// Has the list read ahead; its scripts are read ahead once it is parsed.
void PrefetchScriptList();
