// The player's five action machines. A button only puts a machine in its
// first step; the machine pays, starts the effect that carries the action
// and waits. The waiting steps are left when the effect's script sets the
// step from outside.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/globals.h"
#include "battle/action_steps.h"
#include "battle/chara_draw.h"
#include "battle/effect_kind.h"
#include "battle/player.h"
#include "battle/sub_game.h"
#include "framework/number_text.h"

namespace {

constexpr int kGuardRow = 3;
constexpr float kGuardFrameTime = 0.12f;

}  // namespace

bool Player::EnemyBreakOverheated() const {
  const SubGame* battle = subGame.get();
  const Enemy* opponent = battle ? battle->enemy.get() : nullptr;
  return opponent && opponent->GetInt("BGOverHeat") != 0;
}

void Player::ShowIndicator(Indicator which, bool shown) {
  const SubGame* battle = subGame.get();
  const Cockpit* panel = battle ? battle->cockpit.get() : nullptr;
  if (!panel) return;
  Effect* mark = (which == Indicator::kAttack ? panel->attackMark : panel->guardMark).get();
  if (mark) mark->visible = shown ? 1 : 0;
}

void Player::ShowLastFrameOfRow() {
  // In 64 bits and held to int's range: a script may have set any row.
  const int64_t last = int64_t{GetInt("ImgNumY")} * 4 + 3;
  SetInt("ImgNum", static_cast<int>(std::clamp<int64_t>(last, INT_MIN, INT_MAX)));
}

void Player::AttackStep(float deltaTime) {
  int& step = IntRef("AttackStep");
  switch (step) {
    case attack_step::kStart:
      SetInt("State1", 1);
      ShowIndicator(Indicator::kAttack, true);
      UseSP(GetFloat("AttackCst"));  // made even when it empties the gauge
      SetFloat("AttackCst", 15.0f);  // a cost a script changed holds for one attack
      SetFloat("GuardCnt", 0.0f);
      SetFloat("DodgeCnt", 0.0f);
      step = EnemyBreakOverheated() ? attack_step::kCriticalLaunch : attack_step::kLaunch;
      break;
    case attack_step::kLaunch:
      StartEffect("enemy", effect_kind::kAttack2);
      step = attack_step::kRunning;
      SetInt("DodgeStep", dodge_step::kFirstPart);
      SetFloat("DodgeCnt", 0.0f);
      break;
    case attack_step::kRunning:
      // The hit resolution sees an attacking player as dodging, and a dodge
      // pressed now is chained at the higher cost.
      SetInt("DodgeStep", dodge_step::kSecondPart);
      break;
    case attack_step::kClosing: {
      float& count = FloatRef("AttackCnt");
      count += deltaTime;
      if (count > GetFloat("AttackTim")) step = attack_step::kEnd;
      break;
    }
    case attack_step::kCriticalLaunch:
      StartEffect("enemy", effect_kind::kCritical);
      step = attack_step::kCriticalRunning;
      break;
    case attack_step::kEnd:
      ResetAnimation();
      ShowIndicator(Indicator::kAttack, false);
      SetFloat("AttackCnt", 0.0f);
      SetInt("DodgeStep", dodge_step::kIdle);
      step = attack_step::kIdle;
      SetInt("State1", 0);
      break;
    default:  // idle, or waiting for the critical attack's script
      break;
  }
}

void Player::GuardStep(float deltaTime) {
  int& step = IntRef("GuardStep");
  if (step == guard_step::kIdle) return;
  float& count = FloatRef("GuardCnt");
  count += deltaTime;
  switch (step) {
    case guard_step::kStart:
      ShowIndicator(Indicator::kGuard, true);
      count = 0.0f;
      step = guard_step::kJustGuard;
      SetFloat("SPRegeneratePow", 0.1f);  // SP come back slowly behind a guard
      SetInt("ImgNumY", kGuardRow);
      SetInt("ImgNum", kGuardRow * 4);
      charaDraw->frameTime = kGuardFrameTime;
      break;
    case guard_step::kJustGuard:
      if (count > GetFloat("JustGuardTim")) step = guard_step::kGuarding;
      break;
    case guard_step::kGuarding:
      if (GetInt("SPOverHeat") != 0) step = guard_step::kEnd;  // the SP ran out under the blows
      break;
    case guard_step::kEnd:
      ShowLastFrameOfRow();
      ResetAnimation();
      ShowIndicator(Indicator::kGuard, false);
      count = 0.0f;
      step = guard_step::kIdle;
      SetInt("State1", 0);
      SetFloat("SPRegeneratePow", 1.0f);
      break;
    case guard_step::kBroken:
      ShowLastFrameOfRow();
      ResetAnimation();
      count = 0.0f;
      step = guard_step::kRecovery;
      break;
    case guard_step::kRecovery:
      // The recovery gauge ("GuardRatio", drawn by the update) has run out.
      if (1.0f - count < 0.0f) {
        SetFloat("GuardRatio", 0.0f);
        step = guard_step::kEnd;
      }
      break;
    default:
      break;
  }
}

void Player::DodgeStep() {
  int& step = IntRef("DodgeStep");
  if (step == dodge_step::kStart) {
    UseSP(GetFloat("DodgeCst"));
    SetFloat("DodgeCst", 5.0f);
    step = dodge_step::kFirstPart;
    StartEffect("enemy", effect_kind::kDodgeAct);
  } else if (step == dodge_step::kEnd) {
    ResetAnimation();
    step = dodge_step::kIdle;
    SetInt("State1", 0);
  }
}

void Player::HealStep(float deltaTime) {
  int& step = IntRef("HealingStep");
  if (step == heal_step::kIdle) return;
  float& clock = FloatRef("HealingCnt");
  int& charges = IntRef("HealingCnt");
  clock += deltaTime;
  switch (step) {
    case heal_step::kStart:
      step = charges > 0 ? heal_step::kCast : heal_step::kEnd;
      break;
    case heal_step::kCast:
      // The HP come back when the effect's script runs "@@Heling".
      StartEffect("player", effect_kind::kHealing);
      charges = SaturatingAdd(charges, -1);
      step = heal_step::kWait;
      clock = 0.0f;
      break;
    case heal_step::kWait:
      if (clock > GetFloat("HealingTim")) step = heal_step::kEnd;
      break;
    case heal_step::kEnd:
      clock = 0.0f;
      SetInt("State1", 0);
      step = heal_step::kIdle;
      break;
    default:
      break;
  }
}

void Player::MagicStep(float deltaTime) {
  int& step = IntRef("MagicStep");
  float& mp = FloatRef("NowMP");
  float& charge = FloatRef("MagicCnt");
  switch (step) {
    case magic_step::kStart:
      if (mp - GetFloat("MagicCst") < 0.0f) {
        step = magic_step::kEnd;  // too little MP: dropped, nothing paid
      } else {
        mp -= GetFloat("MagicCst");
        step = magic_step::kLaunch;
      }
      break;
    case magic_step::kLaunch:
      StartEffect("enemy", effect_kind::kMagic2);
      step = magic_step::kRunning;
      break;
    case magic_step::kEnd:
      step = magic_step::kIdle;
      break;
    case magic_step::kSkillStart: {
      if (GetInt("State1") != 0) break;  // waits for the running attack or skill
      StartEffect("enemy", effect_kind::kMagic3);
      if (SubGame* battle = subGame.get(); battle && battle->infoMsg) {
        battle->infoMsg->Show("ランタンミスト");
      }
      const float maxMP = GetFloat("MaxMP");
      if (mp >= 0.5f * maxMP) mp = 0.1f * maxMP;
      SetInt("State1", 1);
      step = magic_step::kSkillRunning;
      // Last frame's MP ratio: the update refreshes it after the machines.
      const float coolDown = 5.0f + 5.0f * (1.0f - GetFloat("RatioMP"));
      SetFloat("MagicTim", coolDown);
      charge = coolDown;
      break;
    }
    case magic_step::kSkillEnd:
      // One second of after-hit blinking.
      SetInt("DmgReceive", 1);
      SetFloat("DmgReceiveReturnTim", 1.0f);
      SetFloat("DmgReceiveReturnCnt", 0.0f);
      step = magic_step::kCoolDown;
      SetInt("DodgeStep", dodge_step::kIdle);
      SetFloat("DodgeCnt", 0.0f);
      SetInt("State1", 0);
      break;
    case magic_step::kCoolDown: {
      // The cool-down: the charge drains over "MagicTim" seconds.
      float left = charge - deltaTime;
      if (charge <= 0.0f) {
        left = 0.0f;
        step = magic_step::kCoolDownOver;
      }
      SetFloat("MagicTmp", left);
      charge = left;
      break;
    }
    case magic_step::kCoolDownOver:
      SetFloat("MagicTim", 10.0f);
      step = magic_step::kIdle;
      break;
    default:  // idle, or waiting for the effect's script
      break;
  }
}
