#include "battle/player.h"

#include <algorithm>
#include <string_view>

#include "app/game.h"
#include "app/globals.h"
#include "battle/action_steps.h"
#include "battle/chara_draw.h"
#include "battle/fighter_move_commands.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "framework/number_text.h"
#include "framework/virtual_buttons.h"
#include "platform/kit.h"

namespace {

constexpr const char* kBodySheet = "trial/img/chara/b0010.png";
constexpr const char* kShadowSheet = "trial/img/chara/b0011.png";
constexpr int kSheetTiles = 28;  // 4 across, 7 down, 64 x 64 each
constexpr float kStandX = 480.0f;
constexpr float kGroundY = 380.0f;
// Held while the guard button is: row 3, column 2.
constexpr int kGuardPose = 14;

struct IntValue {
  const char* name;
  int value;
};
struct FloatValue {
  const char* name;
  float value;
};

// Registered by the constructor with these values ("GameState" is bound to
// the battle's own cell). The int "HealingCnt" counts charges; the float of
// the same name is the heal's clock.
constexpr IntValue kInts[] = {{"State1", 0},          {"State2", 1},        {"State2_ChangeEnd", 0},
                              {"base_HealingCnt", 1}, {"HealingCnt", 0},    {"HealingStep", 0},
                              {"AttackStep", 0},      {"GuardStep", 0},     {"MagicStep", 0},
                              {"LanternMist", 0},     {"Add_ATK", 0},       {"Add_MGC", 0},
                              {"Add_HealingCnt", 0},  {"Add_HealingPow", 0}};
constexpr FloatValue kFloats[] = {
    {"State2_ChangeTim", 0.0f},  {"State2_ChangeCnt", 0.0f}, {"HealingTim", 0.0f},
    {"HealingCnt", 0.0f},        {"base_HealingPow", 0.3f},  {"HealingPow", 0.3f},
    {"base_AttackPow", 5.0f},    {"AttackPow", 0.0f},        {"AttackCst", 0.0f},
    {"AttackTim", 0.0f},         {"AttackCnt", 0.0f},        {"GuardCst", 0.0f},
    {"KickStartGuardTim", 0.0f}, {"JustGuardTim", 0.0f},     {"GuardCnt", 0.0f},
    {"GuardRatio", 0.0f},        {"base_MagicPow", 15.0f},   {"MagicPow", 0.0f},
    {"MagicCst", 0.0f},          {"MagicTim", 0.0f},         {"MagicCnt", 0.0f},
    {"MagicTmp", 0.0f},          {"MagicRatio", 0.0f},       {"NumTmp", 0.0f}};

// What every reset stores; the powers, charges and maxima follow from the
// upgrade levels and are worked out beside these.
constexpr const char* kResetInts[] = {"State1",     "State2",    "State2_ChangeEnd", "HealingStep",
                                      "AttackStep", "MagicStep", "GuardStep"};
constexpr FloatValue kResetFloats[] = {
    {"State2_ChangeTim", 0.24f}, {"State2_ChangeCnt", 0.0f},  {"HealingTim", 0.25f},
    {"HealingCnt", 0.0f},        {"AttackCst", 15.0f},        {"AttackTim", 0.3f},
    {"AttackCnt", 0.0f},         {"MagicCst", 20.0f},         {"MagicTim", 10.0f},
    {"MagicCnt", 0.0f},          {"MagicTmp", 0.0f},          {"MagicRatio", 0.0f},
    {"GuardCst", 10.0f},         {"KickStartGuardTim", 0.1f}, {"JustGuardTim", 0.2f},
    {"GuardCnt", 0.0f},          {"GuardRatio", 0.0f},        {"NumTmp", 0.0f}};

float Level(const Actor& actor, std::string_view name) {
  return static_cast<float>(actor.GetInt(name));
}

}  // namespace

Player::Player(Game* game, SubGame* owner) : UnitChara(game, owner) {
  moveScript.Init();
  charaDraw = new CharaDraw(this);
  charaDraw->SetTexture(game->LoadImage(kBodySheet));
  charaDraw->scale = 3.0f;
  charaDraw->reverseX = 1;
  SetPosition({kStandX, 400.0f});
  BindInt("GameState", *owner, "GameState");
  for (const IntValue& value : kInts) AddInt(value.name, value.value);
  for (const FloatValue& value : kFloats) AddFloat(value.name, value.value);
  charaDraw->ReplaceSheets(kBodySheet, kShadowSheet, kSheetTiles, 4, 7);
  ResetStatus();
}

void Player::PrefetchSheets() {
  PrefetchImageFile(kBodySheet);
  PrefetchImageFile(kShadowSheet);
}

// The sprite leaves the draw list with its component, in the actor teardown.
Player::~Player() { moveScript.Free(); }

void Player::ResetStatus() {
  UnitChara::ResetStatus();
  SetString("tag", "player");
  x = kStandX;
  y = kGroundY;
  SetFloat("CharaPosX", kStandX);
  SetFloat("CharaPosY", y);

  const float maxHP = GetFloat("HP") + 25.0f * Level(*this, "Add_HP") +
                      5.0f * Level(*this, "Add_SP") + 5.0f * Level(*this, "Add_MP") +
                      2.5f * Level(*this, "Add_ATK") + 2.5f * Level(*this, "Add_MGC");
  SetFloat("MaxHP", maxHP);
  SetFloat("NowHP", maxHP);
  SetFloat("MaxMP", GetFloat("MP"));
  SetFloat("NowMP", 0.0f);
  SetFloat("MaxSP", GetFloat("SP"));
  SetFloat("NowSP", GetFloat("MaxSP"));

  for (const char* name : kResetInts) SetInt(name, 0);
  for (const FloatValue& value : kResetFloats) SetFloat(value.name, value.value);
  SetInt("HealingCnt", SaturatingAdd(GetInt("base_HealingCnt"), GetInt("Add_HealingCnt")));
  SetFloat("HealingPow", 0.3f + 0.05f * Level(*this, "Add_HealingPow"));
  SetFloat("AttackPow", GetFloat("base_AttackPow") + Level(*this, "Add_ATK"));
  SetFloat("MagicPow", GetFloat("base_MagicPow") + Level(*this, "Add_MGC"));

  // Once unlocked, the special skill stays for the life of the Player.
  if (const SubGame* battle = subGame.get();
      battle && (battle->GetInt("StoryProgress") >= 8 || battle->GetInt("SaveRoundCnt") > 0)) {
    SetInt("LanternMist", 1);
  }
  SetInt("ShadowHandle", game()->LoadImage(kShadowSheet));
  SetFloat("ShadowFirstPosX", GetFloat("CharaPosX"));
}

void Player::UpdateActor(float deltaTime) {
  if (GetInt("GameState") != kGamePlay || IsDead()) return;
  AttackStep(deltaTime);
  GuardStep(deltaTime);
  DodgeStep();
  HealStep(deltaTime);
  MagicStep(deltaTime);
  RegenerateSP(deltaTime);
  UpdateBlink(deltaTime);
  UpdateMovePhase(deltaTime);

  if (GetInt("ImgNumY") == 0) {
    float& idle = FloatRef("ImgCnt");
    idle += deltaTime;
    if (idle > charaDraw->frameTime) {
      idle = 0.0f;
      SetInt("ImgNum", SaturatingAdd(GetInt("ImgNum"), 1) % charaDraw->framesPerRow);
    }
  }

  SetFloat("RatioHP", FillRatio(GetFloat("NowHP"), GetFloat("MaxHP")));
  SetFloat("RatioMP", FillRatio(GetFloat("NowMP"), GetFloat("MaxMP")));
  SetFloat("RatioSP", FillRatio(GetFloat("NowSP"), GetFloat("MaxSP")));
  SetFloat("MagicRatio", FillRatio(GetFloat("MagicCnt"), GetFloat("MagicTim")));
  if (GetInt("GuardStep") == guard_step::kRecovery) {
    const float left = 1.0f - GetFloat("GuardCnt");
    SetFloat("NumTmp", left);
    SetFloat("GuardRatio", left < 0.0f ? 0.0f : left);
  }
  if (GetFloat("RatioHP") == 0.0f) SetInt("Dead", 1);
  RunMoveScript(deltaTime);
}

void Player::RegenerateSP(float deltaTime) {
  if (!(GetFloat("NowSP") < GetFloat("MaxSP")) || movePhase != 0) return;
  float& count = FloatRef("SPRegenerateCnt");
  count += deltaTime;
  if (!(count > GetFloat("SPRegenerateTim"))) return;
  AddSP(GetFloat("SPRegeneratePow"));
  // The pause after a payment is over: the normal interval again.
  if (GetFloat("SPRegenerateTim") == GetFloat("SPSRegenerateTim")) {
    SetFloat("SPRegenerateTim", GetFloat("SPNRegenerateTim"));
  }
  count = 0.0f;  // the time beyond the interval is dropped
}

void Player::ProcessInput(const int*) {
  if (GetInt("GameState") != kGamePlay) return;
  ProcessButtons();
  if (game()->buttons[IK_START] == kButtonPressed) ClearDebugText();
}

void Player::ProcessButtons() {
  const int* buttons = game()->buttons;
  ChargeMagic();
  // A heal is asked for whatever else runs, overheated or not.
  if (buttons[IK_Y] == kButtonReleased) SetInt("HealingStep", heal_step::kStart);
  if (GetInt("SPOverHeat") != 0) return;

  const int guardStep = GetInt("GuardStep");
  float& guardCount = FloatRef("GuardCnt");
  if (guardStep >= guard_step::kJustGuard && guardStep <= guard_step::kBroken) {
    switch (buttons[IK_R]) {
      case kButtonReleased:
        guardCount = 0.0f;  // the guard holds for "JustGuardTim" more
        break;
      case kButtonHeld:
        SetFloat("ImgCnt", 0.0f);
        SetInt("ImgNum", kGuardPose);
        break;
      case kButtonPressed:
        // A renewed guard: a new just-guard window for half the cost.
        UseSP(GetFloat("GuardCst") * 0.5f);
        SetInt("GuardStep", guard_step::kStart);
        break;
      default:
        if (guardCount > GetFloat("JustGuardTim")) SetInt("GuardStep", guard_step::kEnd);
        break;
    }
  }

  // R: a tap attacks on its release, a hold past "KickStartGuardTim" guards.
  if (GetInt("State1") == 0 && GetInt("GuardStep") == guard_step::kIdle) {
    if (buttons[IK_R] == kButtonReleased) {
      SetInt("AttackStep", attack_step::kStart);
      guardCount = 0.0f;
    } else if (buttons[IK_R] == kButtonHeld) {
      guardCount += ::deltaTime;
      if (guardCount > GetFloat("KickStartGuardTim")) SetInt("GuardStep", guard_step::kStart);
    }
  }

  // A dodge chained onto a dodge or an attack costs double.
  if (GetInt("DodgeStep") == dodge_step::kSecondPart && buttons[IK_A] == kButtonPressed) {
    SetFloat("DodgeCst", 10.0f);
    SetInt("DodgeStep", dodge_step::kStart);
  }
  if (GetInt("State1") != 0) return;
  if (buttons[IK_R] == kButtonPressed || buttons[IK_L] == kButtonPressed) return;
  if (buttons[IK_A] == kButtonPressed) SetInt("DodgeStep", dodge_step::kStart);
}

void Player::ChargeMagic() {
  const int button = game()->buttons[IK_L];
  float& charge = FloatRef("MagicCnt");
  const float full = GetFloat("MagicTim");
  if (button == kButtonReleased) {
    if (GetInt("MagicStep") != magic_step::kIdle) {
      charge = 0.0f;  // also ends the special skill's cool-down early
    } else if (0.2f * full <= charge && charge < full) {
      charge = 0.0f;  // neither a magic nor the skill: the charge is lost
    } else if (charge >= full) {
      SetInt("MagicStep", magic_step::kSkillStart);
    } else {
      charge = 0.0f;
      SetInt("MagicStep", magic_step::kStart);
    }
  } else if (button == kButtonHeld) {
    const float mp = GetFloat("RatioMP");
    if (GetInt("LanternMist") != 0 && GetInt("MagicStep") == magic_step::kIdle && mp >= 0.4f &&
        charge <= full) {
      const float charged = std::min(charge + (1.0f + 9.0f * mp * mp) * ::deltaTime, full);
      SetFloat("NumTmp", charged);
      charge = charged;
    }
  }
}

void Player::Heal() {
  if (!(GetFloat("NowHP") > 0.0f)) return;
  const float share = GetFloat("HealingPow");
  AffectF("NowHP", "Add", share * GetFloat("MaxHP"));
  AddSP(share * GetFloat("MaxSP") * 0.5f);
}

// The player's script knows only the commands of every fighter; any other
// line does nothing.
void Player::RunMoveScript(float deltaTime) {
  moveScript.Step(deltaTime, [this] { RunMoveLine(*this); });
}
