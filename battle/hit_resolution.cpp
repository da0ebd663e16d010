// What a landing hit does to the fighters: worked out by the tables below,
// then applied to the battle's named values.
#include "battle/hit_resolution.h"

#include <cstring>

#include "app/game.h"
#include "battle/action_steps.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "framework/number_text.h"

namespace {

// How the player meets a hit; FindCase picks Guard whenever a guard step is not idle, even
// mid-dodge.
enum class Stance { Open, Guard, Dodge };
// Which input value an Amount scales; Nothing makes BaseValue 0, so kNone shares are 0 whatever
// their factors.
enum class Base { Nothing, GuardCost, DodgeCost, MaxSp, MaxBg, Power };

// In a row, kind -1 and step 0 match any hit kind and any stance step.
constexpr int kAnyKind = -1;
constexpr int kAnyStep = 0;

// A share of one of the fighters' values, with its share while the enemy
// charges.
struct Amount {
  Base base;
  // Used when the enemy does not charge; Share takes chargingTimes instead when it does.
  float times;
  float chargingTimes;
};
constexpr Amount kNone{Base::Nothing, 0.0f, 0.0f};

// What the hit shows and deals, which may differ while the enemy charges.
struct Reaction {
  int effect;  // -1 none
  bool dodgeSound;
  // Multiplies the enemy's power into the player's damage before Damage's own 1.25 boosts; 0 means
  // no damage.
  float damageFactor;
  // Scales the MP gain of Add_MP plus 5; 0 gives none.
  float mpFactor;
};

// One row: number, magic, kind, stance and step select it, and the rest is its outcome.
struct HitCase {
  int number;
  bool magic;
  int kind;  // a HitKind, or any
  Stance stance;
  int step;  // the guard or dodge step, or any
  Reaction plain;
  Reaction charging;
  Amount refund;
  Amount cost;
  Amount gauge;
  bool gaugeBoosted;  // more while the enemy charges, more again if it resists
  bool breaksGuard;
};

using namespace effect_kind;
using dodge_step::kFirstPart;
using dodge_step::kSecondPart;
using guard_step::kGuarding;
using guard_step::kJustGuard;
// Full damage and no MP, shared by the open-stance rows 1 and 12.
constexpr Reaction kAttackHitR{kAttackHit, false, 1.0f, 0.0f};
constexpr Reaction kMagicHitR{kMagicHit, false, 1.0f, 0.0f};

// One case a row, as the balance table reads.
// clang-format off
const HitCase kHitCases[] = {
    {1, false, kAnyKind, Stance::Open, kAnyStep,
     kAttackHitR, kAttackHitR, kNone, kNone, kNone, false, false},
    {2, false, kHitNormal, Stance::Guard, kJustGuard,
     {kDeflectAttack, false, 0.0f, 0.0f}, {kDeflectAttack, false, 0.0f, 0.0f},
     {Base::GuardCost, 1.0f, 1.0f}, kNone, {Base::MaxBg, 0.03f, 0.03f}, true, false},
    {3, false, kHitNormal, Stance::Dodge, kFirstPart,
     {kDeflectAttack, true, 0.0f, 0.0f}, {kDeflectAttack, true, 0.0f, 0.0f},
     {Base::DodgeCost, 0.5f, 0.5f}, kNone, kNone, false, false},
    {4, false, kHitNormal, Stance::Guard, kGuarding,
     {kGuard, false, 0.0f, 0.0f}, {kGuard, false, 0.5f, 0.0f},
     kNone, {Base::GuardCost, 1.0f, 2.0f}, {Base::Power, 0.05f, 0.05f}, false, false},
    {5, false, kHitNormal, Stance::Dodge, kSecondPart,
     {-1, true, 0.0f, 0.0f}, {kGuard, false, 0.5f, 0.0f},
     kNone, kNone, kNone, false, false},
    {6, false, kHitBreak, Stance::Guard, kAnyStep,
     {kBreakDown, false, 1.25f, 0.0f}, {kBreakDown, false, 1.25f, 0.0f},
     kNone, {Base::MaxSp, 0.25f, 0.25f}, kNone, false, true},
    {7, false, kHitBreak, Stance::Dodge, kFirstPart,
     {kDeflectAttack, false, 0.0f, 0.0f}, {kDeflectAttack, false, 0.0f, 0.0f},
     {Base::DodgeCost, 0.25f, 0.25f}, kNone, kNone, false, false},
    {8, false, kHitBreak, Stance::Dodge, kSecondPart,
     {-1, true, 0.0f, 0.0f}, {kGuard, false, 0.75f, 0.0f},
     {Base::DodgeCost, 0.1f, 0.1f}, kNone, kNone, false, false},
    {9, false, kHitHoming, Stance::Dodge, kAnyStep,
     {kBreakDown, false, 1.0f, 0.0f}, {kBreakDown, false, 1.0f, 0.0f},
     kNone, {Base::MaxSp, 0.1f, 0.1f}, kNone, false, false},
    {10, false, kHitHoming, Stance::Guard, kJustGuard,
     {kDeflectAttack, false, 0.0f, 0.0f}, {kDeflectAttack, false, 0.0f, 0.0f},
     {Base::GuardCost, 1.0f, 1.0f}, kNone, {Base::MaxBg, 0.05f, 0.05f}, true, false},
    {11, false, kHitHoming, Stance::Guard, kGuarding,
     {kGuard, false, 0.0f, 0.0f}, {kGuard, false, 0.75f, 0.0f},
     kNone, {Base::GuardCost, 1.0f, 2.0f}, {Base::Power, 0.1f, 0.1f}, false, false},
    {12, true, kAnyKind, Stance::Open, kAnyStep,
     kMagicHitR, kMagicHitR, kNone, kNone, kNone, false, false},
    {13, true, kHitNormal, Stance::Guard, kJustGuard,
     {kDeflectMagic, false, 0.0f, 0.5f}, {kDeflectMagic, false, 0.0f, 0.5f},
     kNone, kNone, kNone, false, false},
    {14, true, kHitNormal, Stance::Dodge, kFirstPart,
     {kDeflectMagic, false, 0.0f, 1.0f}, {kDeflectMagic, false, 0.0f, 1.0f},
     kNone, kNone, kNone, false, false},
    {15, true, kHitNormal, Stance::Guard, kGuarding,
     {kGuard, false, 0.5f, 0.1f}, {kGuard, false, 0.5f, 0.1f},
     kNone, {Base::GuardCost, 1.25f, 1.25f}, kNone, false, false},
    {16, true, kHitNormal, Stance::Dodge, kSecondPart,
     {kDodgeM, false, 0.0f, 0.5f}, {kGuard, false, 0.25f, 0.25f},
     kNone, kNone, kNone, false, false},
    {17, true, kHitBreak, Stance::Guard, kAnyStep,
     {kBreakDown, false, 1.25f, 0.0f}, {kBreakDown, false, 1.25f, 0.0f},
     kNone, {Base::MaxSp, 0.25f, 0.25f}, kNone, false, false},
    {18, true, kHitBreak, Stance::Dodge, kFirstPart,
     {kDeflectMagic, false, 0.0f, 1.25f}, {kDeflectMagic, false, 0.0f, 1.25f},
     kNone, kNone, kNone, false, false},
    {19, true, kHitBreak, Stance::Dodge, kSecondPart,
     {kDodgeM, false, 0.0f, 0.5f}, {kGuard, false, 0.5f, 0.25f},
     kNone, kNone, kNone, false, false},
    {20, true, kHitHoming, Stance::Dodge, kAnyStep,
     {kBreakDown, false, 1.25f, 0.0f}, {kBreakDown, false, 1.25f, 0.0f},
     kNone, {Base::MaxSp, 0.25f, 0.25f}, kNone, false, false},
    {21, true, kHitHoming, Stance::Guard, kJustGuard,
     {kDeflectMagic, false, 0.0f, 0.5f}, {kDeflectMagic, false, 0.0f, 0.5f},
     {Base::GuardCost, 1.0f, 1.0f}, kNone, {Base::MaxBg, 0.05f, 0.05f}, true, false},
    {22, true, kHitHoming, Stance::Guard, kGuarding,
     {kGuard, false, 0.0f, 0.0f}, {kGuard, false, 0.75f, 0.0f},
     kNone, {Base::GuardCost, 1.0f, 2.0f}, {Base::Power, 0.05f, 0.05f}, false, false},
};
// clang-format on

float BaseValue(Base base, const PlayerHitInput& in) {
  // Maps a Base to its input; GuardCost, DodgeCost and MaxSp are the player's, MaxBg and Power the
  // enemy's.
  switch (base) {
    case Base::GuardCost:
      return in.guardCost;
    case Base::DodgeCost:
      return in.dodgeCost;
    case Base::MaxSp:
      return in.maxSp;
    case Base::MaxBg:
      return in.enemyMaxBg;
    case Base::Power:
      return in.power;
    case Base::Nothing:
      break;
  }
  return 0.0f;
}

// For example, row 4's cost {GuardCost, 1.0, 2.0} with a GuardCst of 10 is 10 SP, or 20 while the
// enemy charges.
float Share(const Amount& amount, const PlayerHitInput& in) {
  return (in.charging ? amount.chargingTimes : amount.times) * BaseValue(amount.base, in);
}

// A guard is looked at before a dodge.
const HitCase* FindCase(const PlayerHitInput& in) {
  const Stance stance = in.guardStep != guard_step::kIdle   ? Stance::Guard
                        : in.dodgeStep != dodge_step::kIdle ? Stance::Dodge
                                                            : Stance::Open;
  // An open stance reads the dodge step, which no open row checks since both open rows use
  // kAnyStep.
  const int step = stance == Stance::Guard ? in.guardStep : in.dodgeStep;
  // Any kind but break or homing counts as normal, so kind 7 meets the normal rows.
  const int kind = in.kind == kHitBreak || in.kind == kHitHoming ? in.kind : kHitNormal;
  // The first row in table order wins; a step no row names, such as a normal hit met in a guard
  // step other than kJustGuard or kGuarding, finds none.
  for (const HitCase& c : kHitCases) {
    if (c.magic == in.magic && c.stance == stance && (c.kind == kAnyKind || c.kind == kind) &&
        (c.step == kAnyStep || c.step == step)) {
      return &c;
    }
  }
  // With no row, ResolveHitOnPlayer returns the default PlayerHit, case 0 with damageFactor 1.0,
  // so Damage still deals the enemy's full power.
  return nullptr;
}

// strncmp stops at the shorter string's end, so only the exact word "enemy" matches; "enemy2"
// differs at its sixth byte.
bool IsEnemy(const char* who) { return std::strncmp(who, "enemy", 30) == 0; }

}  // namespace

PlayerHit ResolveHitOnPlayer(const PlayerHitInput& in) {
  PlayerHit hit;
  const HitCase* c = FindCase(in);
  if (!c) return hit;
  // Charging picks the reaction here and, through Share, the factor of each Amount.
  const Reaction& reaction = in.charging ? c->charging : c->plain;
  hit.caseNumber = c->number;
  hit.effect = reaction.effect;
  hit.dodgeSound = reaction.dodgeSound;
  hit.breaksGuard = c->breaksGuard;
  hit.damageFactor = reaction.damageFactor;
  hit.mpFactor = reaction.mpFactor;
  hit.refund = Share(c->refund, in);
  hit.cost = Share(c->cost, in);
  hit.gauge = Share(c->gauge, in);
  // Only rows 2, 10 and 21 boost; row 2 with MaxBg 100 gives 3, or 3.15 while charging, or about
  // 3.47 while charging against a resisting enemy.
  if (c->gaugeBoosted && in.charging) {
    hit.gauge *= 1.05f;
    if (in.resisting) hit.gauge *= 1.1f;
  }
  return hit;
}

// Builds the hit on the enemy step by step; its effects are recorded in the order they start.
EnemyHit ResolveHitOnEnemy(const EnemyHitInput& in) {
  EnemyHit hit;
  int started = 0;
  auto start = [&hit, &started](int kind) { hit.effects[started++] = kind; };
  // A local copy, so stripping the resistance skips the deflect check below without changing the
  // input.
  int resist = in.resist;
  if (!in.magic) {
    if (!in.overheated) {
      start(kAttackHit);
      hit.damage = in.attackPower;
      // An overheated attack gains no gauge, since only this branch sets it.
      hit.gauge = 0.25f * hit.damage;
    } else {
      start(kCriticalHit);
      hit.critical = true;
      // For example, AttackPow 5 against MaxHP 200 deals 10 + 30 = 40.
      hit.damage = 2.0f * in.attackPower + 0.15f * in.enemyMaxHp;
    }
  } else {
    // Any magic against a charging enemy arms the break, whatever follows.
    hit.armsChargeBreak = in.charging;
    // The special skill strips a resistance before its hit lands.
    if (in.magicStep == magic_step::kSkillRunning && resist > 0) {
      start(kCastOff);
      hit.stripsResist = true;
      resist = 0;
    }
    start(kMagicHit);
    hit.damage = in.magicPower;
    // For example, MagicPow 15 during the skill deals 19.5 and gains 5.85 gauge.
    if (in.magicStep == magic_step::kSkillRunning) hit.damage *= 1.3f;
    hit.gauge = 0.3f * hit.damage;
  }
  // Resist 1 turns attacks, 2 turns magic and 3 turns both; other values let the hit through. A
  // deflect zeroes the damage and keeps 30% or 10% of the gauge, yet a critical hit still ends the
  // overheat.
  if ((resist == 1 && !in.magic) || (resist == 2 && in.magic)) {
    start(in.magic ? kDeflectMagic : kDeflectAttack);
    hit.gauge *= 0.3f;
    hit.damage = 0.0f;
  } else if (resist == 3) {
    start(kDeflectAll);
    hit.gauge *= 0.1f;
    hit.damage = 0.0f;
  }
  return hit;
}

void SubGame::Damage(const char* who, bool isMagic, int kind) {
  // Hits count only while the fight runs and both fighters exist.
  if (GetInt("GameState") != kGamePlay) return;
  Player* p = player.get();
  Enemy* e = enemy.get();
  if (!p || !e) return;

  // Who is struck: "enemy" means the player's hit lands on the enemy; anything else is the enemy's
  // hit on the player.
  if (IsEnemy(who)) {
    if (p->GetInt("Dead") != 0) return;
    EnemyHitInput in;
    in.magic = isMagic;
    in.overheated = e->GetInt("BGOverHeat") != 0;
    in.resist = e->GetInt("ResistState");
    in.charging = e->GetInt("Charge") > 0;
    in.magicStep = p->GetInt("MagicStep");
    in.attackPower = p->GetFloat("AttackPow");
    in.magicPower = p->GetFloat("MagicPow");
    in.enemyMaxHp = e->GetFloat("MaxHP");
    const EnemyHit hit = ResolveHitOnEnemy(in);
    // Set even when a resistance zeroes the damage, so a charging enemy hit by a deflected magic
    // is still marked.
    if (hit.armsChargeBreak) e->SetInt("DmgReceive", 2);
    if (hit.critical) {
      e->SetInt("BGOverHeat", 0);
      e->SetFloat("NowBG", 0.0f);
    }
    if (hit.stripsResist) e->SetResist(0);
    for (int effect : hit.effects) {
      if (effect >= 0) CreateEffect("enemy", "enemy", effect);
    }
    // A deflected hit sets no DmgReceive of its own here.
    if (hit.damage > 0.0f) {
      e->AffectF("NowHP", "Sub", hit.damage);
      e->SetInt("DmgReceive", isMagic ? 2 : 1);
    }
    e->AddBG(hit.gauge, true);
    return;
  }

  // The special skill turns every hit aside.
  const int magicStep = p->GetInt("MagicStep");
  // While the skill runs, the player takes no damage, SP change or gauge from any hit.
  if (magicStep == magic_step::kSkillRunning) {
    CreateEffect("player", "player", effect_kind::kDeflectAll);
    return;
  }
  // No hit lands while the player still reacts to one, or while the enemy stops, overheats or is
  // dead.
  if (p->GetInt("DmgReceive") != 0 || e->GetInt("Stopping") != 0 || e->GetInt("BGOverHeat") != 0 ||
      e->GetInt("Dead") != 0) {
    return;
  }
  const bool charging = e->GetInt("Charge") > 0;
  // A charging enemy already marked 2, as a magic hit marks it, has its charge broken instead of
  // landing its hit.
  if (e->GetInt("DmgReceive") == 2 && charging) {
    e->ChargeBreak();
    return;
  }
  PlayerHitInput in;
  in.magic = isMagic;
  in.kind = kind;
  in.guardStep = p->GetInt("GuardStep");
  in.dodgeStep = p->GetInt("DodgeStep");
  in.charging = charging;
  in.resisting = e->GetInt("ResistState") > 0;
  in.power = e->GetFloat(isMagic ? "MagicPow" : "AttackPow");
  in.enemyMaxBg = e->GetFloat("MaxBG");
  in.guardCost = p->GetFloat("GuardCst");
  in.dodgeCost = p->GetFloat("DodgeCst");
  in.maxSp = p->GetFloat("MaxSP");
  const PlayerHit hit = ResolveHitOnPlayer(in);

  if (hit.effect >= 0) CreateEffect("player", "player", hit.effect);
  if (hit.dodgeSound) game()->PlaySound("se,dodge");
  if (hit.breaksGuard) p->SetInt("GuardStep", guard_step::kBroken);
  // For example, power 10 on row 4 while charging: factor 0.5 gives 5, the charge makes it 6.25,
  // and a player charge at 10% of MagicTim or more makes it 7.8125. Plain row 4 has factor 0, so
  // no boost deals damage.
  float damage = in.power * hit.damageFactor;
  if (charging) damage *= 1.25f;
  if (p->GetFloat("MagicCnt") >= 0.1f * p->GetFloat("MagicTim")) damage *= 1.25f;
  if (damage > 0.0f) {
    p->AffectF("NowHP", "Sub", damage);
    p->SetInt("DmgReceive", isMagic ? 2 : 1);
  }
  p->AddSP(hit.refund);
  p->UseSP(hit.cost);
  // No MP while the skill runs or just after it, nor while a charge is
  // held with no magic started.
  const bool holdingCharge = magicStep == magic_step::kIdle && p->GetFloat("MagicCnt") != 0.0f;
  if (hit.mpFactor != 0.0f && !holdingCharge && magicStep != magic_step::kCoolDown) {
    // For example, Add_MP 2 and mpFactor 0.5 add 3.5 MP; SaturatingAdd keeps a huge Add_MP from
    // wrapping.
    const float gain = static_cast<float>(SaturatingAdd(p->GetInt("Add_MP"), 5)) * hit.mpFactor;
    p->AffectF("NowMP", "Add", gain);
  }
  // The enemy's gauge grows even when the player took no damage, as on a just guard.
  e->AddBG(hit.gauge, false);
}
