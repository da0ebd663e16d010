// The hit resolution on a running battle: every case of a hit on the player
// and on the enemy, with what it does to HP, SP, MP and the break gauge, the
// effects it starts and the sounds it plays.
#include "battle/hit_resolution.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_testing::BattleTest;
using battle_testing::BusyEffects;
using battle_testing::Put;

// A case's expected effect when no effect may be left busy; the player test turns it into an empty
// list rather than a one-element list.
constexpr int kNoEffect = -1;
constexpr int kPhysical = 0;
constexpr int kMagical = 1;
// Attack kinds handed as the third argument of Damage; the row "UnknownKindCountsAsNormal" passes
// 7 and expects the same result as kNormal.
constexpr int kNormal = 0;
constexpr int kBreak = 1;
constexpr int kHoming = 2;

// The enemy's powers and the player's costs every row is worked out with.
constexpr float kAttackPow = 20.0f;
// These are the enemy's powers, so a physical blow on an open player costs 20 HP and a magical one
// 30.
constexpr float kMagicPow = 30.0f;
constexpr float kGuardCst = 10.0f;
constexpr float kDodgeCst = 5.0f;
// Also handed to ResolveHitOnPlayer as maxSp; no row's expected value is a share of it.
constexpr float kMaxSp = 100.0f;
constexpr float kMaxBg = 50.0f;

class HitTest : public BattleTest {
 protected:
  // Every test starts from a battle in play, with the reaction, step and resist flags of both
  // fighters cleared so that no guard in Damage drops the hit.
  void SetUp() override {
    StartBattle();
    Play();
    Player& p = *battle().player.get();
    Enemy& e = *battle().enemy.get();
    for (const char* name :
         {"Dead", "MagicStep", "DmgReceive", "GuardStep", "DodgeStep", "Add_MP"}) {
      Put(p, name, 0);
    }
    // The player's powers drive the hits on the enemy: an attack takes 10 of the enemy's 200 HP
    // and magic 25.
    Put(p, "AttackPow", 10.0f);
    Put(p, "MagicPow", 25.0f);
    Put(p, "GuardCst", kGuardCst);
    Put(p, "DodgeCst", kDodgeCst);
    Put(p, "MaxSP", kMaxSp);
    // A zero charge count keeps MP gain and the quarter bonus for a held charge out of every row
    // but the ones that set it.
    Put(p, "MagicCnt", 0.0f);
    Put(p, "MagicTim", 10.0f);
    for (const char* name :
         {"Dead", "BGOverHeat", "Charge", "ResistState", "Stopping", "DmgReceive"}) {
      Put(e, name, 0);
    }
    Put(e, "AttackPow", kAttackPow);
    Put(e, "MagicPow", kMagicPow);
    Put(e, "MaxHP", 200.0f);
    Put(e, "NowHP", 200.0f);
    Put(e, "MaxBG", kMaxBg);
    // The enemy's gauge starts part full; only the overheated rows check that a hit empties it.
    Put(e, "NowBG", 10.0f);
  }

  Player& player() { return *battle().player.get(); }
  Enemy& enemy() { return *battle().enemy.get(); }
  // Effect sounds go round a ring of nine slots, one step a sound.
  int SoundsPlayed(int seIndexBefore) { return (harness.game().seIndex - seIndexBefore + 9) % 9; }
};

// One row of the table: seven inputs that set up the hit, then the results expected from Damage on
// the battle and from ResolveHitOnPlayer.
struct PlayerCase {
  const char* name;
  int magic;
  int kind;
  int guardStep;
  int dodgeStep;
  bool charging;
  bool resisting;
  // What follows.
  int caseNumber;
  int effect;
  float hpLost;
  // Refund, cost and gauge are checked only against ResolveHitOnPlayer, not read back from the
  // fighters.
  float refund;
  float cost;
  float mpGained;
  float gauge;
  int dodgeSounds;
  int guardStepAfter;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }

class HitOnPlayerTest : public HitTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(HitOnPlayerTest, FollowsItsCase) {
  const PlayerCase& c = GetParam();
  Player& p = player();
  Enemy& e = enemy();
  // Setting the steps just before the hit puts the player in the matching guard or dodge phase.
  p.SetInt("GuardStep", c.guardStep);
  p.SetInt("DodgeStep", c.dodgeStep);
  e.SetInt("Charge", c.charging ? 1 : 0);
  e.SetInt("ResistState", c.resisting ? 1 : 0);
  const int seBefore = harness.game().seIndex;

  battle().Damage("player", c.magic != 0, c.kind);

  // Every test starts with the player at 100 HP, so this is the HP the hit took.
  EXPECT_FLOAT_EQ(100.0f - p.GetFloat("NowHP"), c.hpLost);
  // A hit that takes HP leaves the player reacting: 2 after magic, 1 after a physical blow.
  EXPECT_EQ(p.GetInt("DmgReceive"), c.hpLost > 0.0f ? (c.magic ? 2 : 1) : 0);
  // NowMP starts at 0, so this is the MP gained; a magical guard gains 0.5, which is 5 times a
  // factor of 0.1.
  EXPECT_FLOAT_EQ(p.GetFloat("NowMP"), c.mpGained);
  EXPECT_EQ(BusyEffects(battle()),
            c.effect == kNoEffect ? std::vector<int>{} : std::vector<int>{c.effect});
  // A hit on the player starts its effects only at the player.
  for (const auto& effect : battle().effects.effectPool) {
    if (effect->visible) {
      EXPECT_EQ(effect->target(), "player");
    }
  }
  EXPECT_EQ(SoundsPlayed(seBefore), c.dodgeSounds);
  // A row that plays the dodge sound must also have loaded that sound once.
  if (c.dodgeSounds) {
    EXPECT_EQ(harness.game().soundCache.count("trial/sound/se/dodge.ogg"), 1u);
  }
  EXPECT_EQ(p.GetInt("GuardStep"), c.guardStepAfter);

  // SP and the gauge go through the fighters' own operations; what they are
  // handed is the case's.
  PlayerHitInput in;
  in.magic = c.magic != 0;
  in.kind = c.kind;
  in.guardStep = c.guardStep;
  in.dodgeStep = c.dodgeStep;
  in.charging = c.charging;
  in.resisting = c.resisting;
  // Power follows the hit's type, as Damage picks it from the enemy's sheet.
  in.power = c.magic ? kMagicPow : kAttackPow;
  in.enemyMaxBg = kMaxBg;
  in.guardCost = kGuardCst;
  in.dodgeCost = kDodgeCst;
  in.maxSp = kMaxSp;
  // Charging and resisting each scale the gauge: C21 with charging gives 2.5 x 1.05, and C2 with
  // both gives 1.5 x 1.05 x 1.1.
  const PlayerHit hit = ResolveHitOnPlayer(in);
  EXPECT_EQ(hit.caseNumber, c.caseNumber);
  EXPECT_FLOAT_EQ(hit.refund, c.refund);
  EXPECT_FLOAT_EQ(hit.cost, c.cost);
  EXPECT_FLOAT_EQ(hit.gauge, c.gauge);
}

// Physical power 20, magic 30, "GuardCst" 10, "DodgeCst" 5, "MaxSP" 100,
// "MaxBG" 50, "Add_MP" 0 (MP gain 5 x factor). Charging deals 1.25 x more.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, HitOnPlayerTest,
    ::testing::Values(
        PlayerCase{"C1PhysicalOpen", kPhysical, kNormal, 0, 0, false, false, 1, 7, 20, 0, 0, 0, 0, 0, 0},
        PlayerCase{"C1PhysicalOpenCharging", kPhysical, kHoming, 0, 0, true, false, 1, 7, 25, 0, 0, 0, 0, 0, 0},
        PlayerCase{"C2JustGuard", kPhysical, kNormal, 2, 0, false, false, 2, 4, 0, 10, 0, 0, 1.5f, 0, 2},
        PlayerCase{"C2JustGuardChargingResisting", kPhysical, kNormal, 2, 0, true, true, 2, 4, 0, 10, 0, 0,
                   1.5f * 1.05f * 1.1f, 0, 2},
        PlayerCase{"C3JustDodge", kPhysical, kNormal, 0, 2, false, false, 3, 4, 0, 2.5f, 0, 0, 0, 1, 0},
        PlayerCase{"C4Guard", kPhysical, kNormal, 3, 0, false, false, 4, 10, 0, 0, 10, 0, 1.0f, 0, 3},
        PlayerCase{"C4GuardCharging", kPhysical, kNormal, 3, 0, true, false, 4, 10, 12.5f, 0, 20, 0, 1.0f, 0, 3},
        PlayerCase{"C5Dodge", kPhysical, kNormal, 0, 3, false, false, 5, kNoEffect, 0, 0, 0, 0, 0, 1, 0},
        PlayerCase{"C5DodgeCharging", kPhysical, kNormal, 0, 3, true, false, 5, 10, 12.5f, 0, 0, 0, 0, 0, 0},
        PlayerCase{"C6GuardBroken", kPhysical, kBreak, 1, 0, false, false, 6, 3, 25, 0, 25, 0, 0, 0, 5},
        PlayerCase{"C7BreakJustDodged", kPhysical, kBreak, 0, 2, false, false, 7, 4, 0, 1.25f, 0, 0, 0, 0, 0},
        PlayerCase{"C8BreakDodged", kPhysical, kBreak, 0, 3, false, false, 8, kNoEffect, 0, 0.5f, 0, 0, 0, 1, 0},
        PlayerCase{"C8BreakDodgedCharging", kPhysical, kBreak, 0, 3, true, false, 8, 10, 18.75f, 0.5f, 0, 0, 0, 0,
                   0},
        PlayerCase{"C9HomingCatchesDodge", kPhysical, kHoming, 0, 1, false, false, 9, 3, 20, 0, 10, 0, 0, 0, 0},
        PlayerCase{"C10HomingJustGuard", kPhysical, kHoming, 2, 0, false, false, 10, 4, 0, 10, 0, 0, 2.5f, 0, 2},
        PlayerCase{"C11HomingGuard", kPhysical, kHoming, 3, 0, false, false, 11, 10, 0, 0, 10, 0, 2.0f, 0, 3},
        PlayerCase{"C11HomingGuardCharging", kPhysical, kHoming, 3, 0, true, false, 11, 10, 18.75f, 0, 20, 0, 2.0f,
                   0, 3},
        PlayerCase{"C12MagicOpen", kMagical, kBreak, 0, 0, false, false, 12, 8, 30, 0, 0, 0, 0, 0, 0},
        PlayerCase{"C13MagicJustGuard", kMagical, kNormal, 2, 0, false, false, 13, 5, 0, 0, 0, 2.5f, 0, 0, 2},
        PlayerCase{"C14MagicJustDodge", kMagical, kNormal, 0, 2, false, false, 14, 5, 0, 0, 0, 5, 0, 0, 0},
        PlayerCase{"C15MagicGuard", kMagical, kNormal, 3, 0, false, false, 15, 10, 15, 0, 12.5f, 0.5f, 0, 0, 3},
        PlayerCase{"C16MagicDodge", kMagical, kNormal, 0, 3, false, false, 16, 18, 0, 0, 0, 2.5f, 0, 0, 0},
        PlayerCase{"C16MagicDodgeCharging", kMagical, kNormal, 0, 3, true, false, 16, 10, 9.375f, 0, 0, 1.25f, 0,
                   0, 0},
        PlayerCase{"C17MagicGuardBroken", kMagical, kBreak, 4, 0, false, false, 17, 3, 37.5f, 0, 25, 0, 0, 0, 4},
        PlayerCase{"C18MagicBreakJustDodged", kMagical, kBreak, 0, 2, false, false, 18, 5, 0, 0, 0, 6.25f, 0, 0,
                   0},
        PlayerCase{"C19MagicBreakDodged", kMagical, kBreak, 0, 3, false, false, 19, 18, 0, 0, 0, 2.5f, 0, 0, 0},
        PlayerCase{"C19MagicBreakDodgedCharging", kMagical, kBreak, 0, 3, true, false, 19, 10, 18.75f, 0, 0, 1.25f,
                   0, 0, 0},
        PlayerCase{"C20MagicHomingCatchesDodge", kMagical, kHoming, 0, 4, false, false, 20, 3, 37.5f, 0, 25, 0, 0,
                   0, 0},
        PlayerCase{"C21MagicHomingJustGuard", kMagical, kHoming, 2, 0, false, false, 21, 5, 0, 10, 0, 2.5f, 2.5f,
                   0, 2},
        PlayerCase{"C21MagicHomingJustGuardCharging", kMagical, kHoming, 2, 0, true, false, 21, 5, 0, 10, 0, 2.5f,
                   2.5f * 1.05f, 0, 2},
        PlayerCase{"C22MagicHomingGuard", kMagical, kHoming, 3, 0, false, false, 22, 10, 0, 0, 10, 0, 1.5f, 0, 3},
        PlayerCase{"C22MagicHomingGuardCharging", kMagical, kHoming, 3, 0, true, false, 22, 10, 28.125f, 0, 20, 0,
                   1.5f, 0, 3},
        PlayerCase{"NoneGuardStep1", kPhysical, kNormal, 1, 0, false, false, 0, kNoEffect, 20, 0, 0, 0, 0, 0, 1},
        PlayerCase{"NoneHomingOnGuardStep4", kMagical, kHoming, 4, 0, false, false, 0, kNoEffect, 30, 0, 0, 0, 0, 0,
                   4},
        PlayerCase{"NoneBreakOnDodgeStep4", kMagical, kBreak, 0, 4, true, false, 0, kNoEffect, 37.5f, 0, 0, 0, 0,
                   0, 0},
        PlayerCase{"UnknownKindCountsAsNormal", kPhysical, 7, 2, 0, false, false, 2, 4, 0, 10, 0, 0, 1.5f, 0, 2}),
    [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HitTest, WorkedExampleOfAChargedBlowOnAGuard) {
  PlayerHitInput in;
  in.kind = kNormal;
  in.guardStep = 3;
  in.charging = true;
  in.power = 20.0f;
  in.guardCost = kGuardCst;
  // A charged physical blow at guard step 3 is case 4, the same as the row "C4GuardCharging".
  const PlayerHit hit = ResolveHitOnPlayer(in);
  EXPECT_EQ(hit.caseNumber, 4);
  // Worked: a factor of 0.5 x power 20 x 1.25 for the charge gives the 12.5 HP lost; the cost is
  // twice "GuardCst", 20 instead of 10.
  EXPECT_FLOAT_EQ(hit.damageFactor * 20.0f * 1.25f, 12.5f);
  EXPECT_FLOAT_EQ(hit.cost, 20.0f);
  EXPECT_FLOAT_EQ(hit.gauge, 1.0f);
}

TEST_F(HitTest, AHeldChargeAddsAQuarterToTheBlow) {
  // With "MagicStep" 1 the player is holding a charge, so the open blow of 20 becomes 20 x 1.25 =
  // 25 and leaves 75 HP.
  player().SetFloat("MagicCnt", 1.0f);  // a tenth of "MagicTim"
  player().SetInt("MagicStep", 1);
  battle().Damage("player", false, kNormal);
  EXPECT_FLOAT_EQ(player().GetFloat("NowHP"), 75.0f);
}

// A state that must make Damage leave the player's HP alone, set up by arrange before the hit, and
// the effects then expected at the player.
struct NoHitCase {
  const char* name;
  void (*arrange)(SubGame& battle);
  std::vector<int> effects;
};

void PrintTo(const NoHitCase& c, std::ostream* out) { *out << c.name; }

class NoHitOnPlayerTest : public HitTest, public ::testing::WithParamInterface<NoHitCase> {};

TEST_P(NoHitOnPlayerTest, LeavesThePlayerAlone) {
  // The arrange step runs on the battle's own sheets, so it overrides what SetUp cleared.
  GetParam().arrange(battle());
  battle().Damage("player", false, kNormal);
  EXPECT_FLOAT_EQ(player().GetFloat("NowHP"), 100.0f);
  // A charge break is the enemy's own reaction: only what plays at the
  // player counts here.
  std::vector<int> atPlayer;
  for (const auto& effect : battle().effects.effectPool) {
    // Effects are told apart by scriptIndex; the effect played at the player for
    // "SpecialSkillDeflectsAll" is 6.
    if (effect->visible && effect->target() == "player") atPlayer.push_back(effect->scriptIndex);
  }
  EXPECT_EQ(atPlayer, GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, NoHitOnPlayerTest,
    ::testing::Values(
        NoHitCase{"OutOfPlay", [](SubGame& b) { b.SetInt("GameState", 2); }, {}},
        NoHitCase{"PlayerStillReacting", [](SubGame& b) { b.player->SetInt("DmgReceive", 1); }, {}},
        NoHitCase{"EnemyStopping", [](SubGame& b) { b.enemy->SetInt("Stopping", 1); }, {}},
        NoHitCase{"EnemyOverheated", [](SubGame& b) { b.enemy->SetInt("BGOverHeat", 1); }, {}},
        NoHitCase{"EnemyDead", [](SubGame& b) { b.enemy->SetInt("Dead", 1); }, {}},
        NoHitCase{"ChargeBroken",
                  [](SubGame& b) {
                    // A magical reaction (2) together with a charge is what counts as a broken
                    // charge here; either flag alone is not tested as blocking.
                    b.enemy->SetInt("DmgReceive", 2);
                    b.enemy->SetInt("Charge", 1);
                  },
                  {}},
        NoHitCase{"SpecialSkillDeflectsAll",
                  [](SubGame& b) {
                    // "MagicStep" 6 deflects the hit and plays effect 6 even though "DmgReceive"
                    // alone would block it, so the deflection is checked before the reaction flag.
                    b.player->SetInt("MagicStep", 6);
                    b.player->SetInt("DmgReceive", 1);  // deflected all the same
                  },
                  {6}}),
    [](const ::testing::TestParamInfo<NoHitCase>& info) { return std::string(info.param.name); });

TEST_F(HitTest, NoMpWhileTheSkillEndsOrAChargeIsHeld) {
  // Alone, a magical just dodge would give 5 MP.
  player().SetInt("DodgeStep", 2);  // case 14: MP factor 1
  // "MagicStep" 8 blocks the MP gain although the hit is still a just dodge.
  player().SetInt("MagicStep", 8);
  battle().Damage("player", true, kNormal);
  EXPECT_FLOAT_EQ(player().GetFloat("NowMP"), 0.0f);

  // Cleared so that the next call is not dropped by the still-reacting guard.
  player().SetInt("DmgReceive", 0);
  player().SetInt("MagicStep", 0);
  // Half a charge held is enough to stop the MP gain.
  player().SetFloat("MagicCnt", 0.5f);
  battle().Damage("player", true, kNormal);
  EXPECT_FLOAT_EQ(player().GetFloat("NowMP"), 0.0f);

  player().SetFloat("MagicCnt", 0.0f);
  // The 8 MP expected is the case's 5 plus the 3 of "Add_MP".
  player().SetInt("Add_MP", 3);
  battle().Damage("player", true, kNormal);
  EXPECT_FLOAT_EQ(player().GetFloat("NowMP"), 8.0f);
}

// For hits on the enemy, resist 1 stops physical blows, 2 magic and 3 both, as the rows show; the
// gauge is checked only against ResolveHitOnEnemy.
struct EnemyCase {
  const char* name;
  int magic;
  int overheated;
  int resist;
  int charging;
  int magicStep;
  std::vector<int> effects;
  float hpLost;
  float gauge;
  int dmgReceive;
};

void PrintTo(const EnemyCase& c, std::ostream* out) { *out << c.name; }

class HitOnEnemyTest : public HitTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(HitOnEnemyTest, FollowsThePlayersAttack) {
  const EnemyCase& c = GetParam();
  Enemy& e = enemy();
  e.SetInt("BGOverHeat", c.overheated);
  e.SetInt("ResistState", c.resist);
  e.SetInt("Charge", c.charging);
  // "MagicStep" 6 is the special skill: 25 magic becomes 32.5 HP, and effect 15 plays before
  // effect 8.
  player().SetInt("MagicStep", c.magicStep);

  battle().Damage("enemy", c.magic != 0, kBreak);  // the kind plays no part

  EXPECT_FLOAT_EQ(200.0f - e.GetFloat("NowHP"), c.hpLost);
  // A resisted hit takes no HP and leaves "DmgReceive" 0, except that magic on a charging enemy
  // still sets 2.
  EXPECT_EQ(e.GetInt("DmgReceive"), c.dmgReceive);
  EXPECT_EQ(BusyEffects(battle()), c.effects);
  for (const auto& effect : battle().effects.effectPool) {
    if (effect->visible) {
      EXPECT_EQ(effect->target(), "enemy");
    }
  }
  // A critical hit on an overheated enemy takes 5 x 10 = 50 HP, clears the overheat and empties
  // the gauge.
  if (c.overheated) {
    EXPECT_EQ(e.GetInt("BGOverHeat"), 0);
    EXPECT_FLOAT_EQ(e.GetFloat("NowBG"), 0.0f);
  }
  EnemyHitInput in;
  in.magic = c.magic != 0;
  in.overheated = c.overheated != 0;
  in.resist = c.resist;
  in.charging = c.charging != 0;
  in.magicStep = c.magicStep;
  // These match the sheet values from SetUp, so both checks use the same numbers.
  in.attackPower = 10.0f;
  in.magicPower = 25.0f;
  in.enemyMaxHp = 200.0f;
  EXPECT_FLOAT_EQ(ResolveHitOnEnemy(in).gauge, c.gauge);
}

// The player's "AttackPow" 10 and "MagicPow" 25; the enemy's "MaxHP" 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitOnEnemyTest,
    ::testing::Values(
        EnemyCase{"Attack", kPhysical, 0, 0, 0, 0, {7}, 10, 2.5f, 1},
        EnemyCase{"AttackThroughMagicResist", kPhysical, 0, 2, 0, 0, {7}, 10, 2.5f, 1},
        EnemyCase{"AttackResisted", kPhysical, 0, 1, 0, 0, {7, 4}, 0, 0.75f, 0},
        EnemyCase{"CriticalHit", kPhysical, 1, 0, 0, 0, {21}, 50, 0, 1},
        EnemyCase{"CriticalHitResisted", kPhysical, 1, 1, 0, 0, {21, 4}, 0, 0, 0},
        EnemyCase{"Magic", kMagical, 0, 0, 0, 0, {8}, 25, 7.5f, 2},
        EnemyCase{"MagicResisted", kMagical, 0, 2, 0, 0, {8, 5}, 0, 2.25f, 0},
        EnemyCase{"MagicResistedByBoth", kMagical, 0, 3, 0, 0, {8, 6}, 0, 0.75f, 0},
        EnemyCase{"MagicOnChargeArmsTheBreak", kMagical, 0, 3, 1, 0, {8, 6}, 0, 0.75f, 2},
        EnemyCase{"SkillCastsOffTheResist", kMagical, 0, 2, 0, 6, {15, 8}, 32.5f, 9.75f, 2}),
    [](const ::testing::TestParamInfo<EnemyCase>& info) { return std::string(info.param.name); });

// A power past the float range reads as infinity, and a blow of infinite
// damage takes every hit point, as any blow larger than them does.
TEST_F(HitTest, APowerPastTheFloatRangeDefeatsWithOneHitEitherWay) {
  // Both powers are set through the command form, which parses the text value.
  player().SetFloatCommand("AttackPow,Set,1e39");
  enemy().SetFloatCommand("AttackPow,Set,1e39");
  battle().Damage("enemy", false, kNormal);
  battle().Damage("player", false, kNormal);
  EXPECT_EQ(enemy().GetFloat("NowHP"), 0.0f);
  EXPECT_EQ(player().GetFloat("NowHP"), 0.0f);
  // A frame lets each fighter notice its zero HP and mark itself dead.
  harness.Step();
  EXPECT_EQ(enemy().GetInt("Dead"), 1);
  EXPECT_EQ(player().GetInt("Dead"), 1);
  // The frame that ends both fighters must report no debug text.
  EXPECT_EQ(harness.DebugText(), "");
}

TEST_F(HitTest, ADeadPlayerDealsNothing) {
  // A dead player's attack takes no HP and starts no effect.
  player().SetInt("Dead", 1);
  battle().Damage("enemy", false, kNormal);
  EXPECT_FLOAT_EQ(enemy().GetFloat("NowHP"), 200.0f);
  EXPECT_TRUE(BusyEffects(battle()).empty());
}

}  // namespace
