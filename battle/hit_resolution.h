// What one landing hit does, worked out from the fighters' values before any
// of it is applied: the combat balance of the game in two tables.
#pragma once

// What a hit on the player is, as the effect script's command says:
// "@@Damage", "@@BreakDmg" or "@@HomingDmg".
enum HitKind : int { kHitNormal = 0, kHitBreak = 1, kHitHoming = 2 };

// A hit on the enemy: the player's attack.
struct EnemyHitInput {
  bool magic = false;
  bool overheated = false;   // the enemy's "BGOverHeat"
  int resist = 0;            // the enemy's "ResistState"
  bool charging = false;     // the enemy's "Charge" above 0
  int magicStep = 0;         // the player's "MagicStep"
  float attackPower = 0.0f;  // the player's
  float magicPower = 0.0f;   // the player's
  float enemyMaxHp = 0.0f;
};

struct EnemyHit {
  int effects[3] = {-1, -1, -1};  // kinds started at the enemy, in order
  float damage = 0.0f;
  float gauge = 0.0f;            // the break-gauge gain
  bool critical = false;         // ends the overheat and empties the gauge
  bool armsChargeBreak = false;  // "DmgReceive" 2 before anything else
  bool stripsResist = false;
};

EnemyHit ResolveHitOnEnemy(const EnemyHitInput& in);

// A hit on the player: the enemy's attack against the player's stance.
struct PlayerHitInput {
  bool magic = false;
  int kind = kHitNormal;  // any other number counts as normal
  int guardStep = 0;
  int dodgeStep = 0;
  bool charging = false;   // the enemy's "Charge" above 0
  bool resisting = false;  // the enemy's "ResistState" above 0
  float power = 0.0f;      // the enemy's "AttackPow" or "MagicPow"
  float enemyMaxBg = 0.0f;
  float guardCost = 0.0f;  // the player's "GuardCst"
  float dodgeCost = 0.0f;  // the player's "DodgeCst"
  float maxSp = 0.0f;      // the player's "MaxSP"
};

struct PlayerHit {
  int caseNumber = 0;  // 1..22 of the table; 0 when no case fits
  int effect = -1;     // the kind started at the player, -1 none
  bool dodgeSound = false;
  bool breaksGuard = false;  // the guard enters its recovery
  float damageFactor = 1.0f;
  float refund = 0.0f;  // SP given back
  float cost = 0.0f;    // SP paid
  float mpFactor = 0.0f;
  float gauge = 0.0f;  // the enemy's break-gauge gain
};

PlayerHit ResolveHitOnPlayer(const PlayerHitInput& in);
