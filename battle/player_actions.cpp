// The player's five action machines. A button only puts a machine in its
// first step; the machine pays, starts the effect that carries the action
// and waits. The waiting steps are left when the effect's script sets the
// step from outside.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/globals.h"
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
    case 1:
      SetInt("State1", 1);
      ShowIndicator(Indicator::kAttack, true);
      UseSP(GetFloat("AttackCst"));  // made even when it empties the gauge
      SetFloat("AttackCst", 15.0f);  // a cost a script changed holds for one attack
      SetFloat("GuardCnt", 0.0f);
      SetFloat("DodgeCnt", 0.0f);
      step = EnemyBreakOverheated() ? 5 : 2;
      break;
    case 2:
      StartEffect("enemy", effect_kind::kAttack2);
      step = 3;
      SetInt("DodgeStep", 2);
      SetFloat("DodgeCnt", 0.0f);
      break;
    case 3:
      // The hit resolution sees an attacking player as dodging, and a dodge
      // pressed now is chained at the higher cost.
      SetInt("DodgeStep", 3);
      break;
    case 4: {
      float& count = FloatRef("AttackCnt");
      count += deltaTime;
      if (count > GetFloat("AttackTim")) step = 7;
      break;
    }
    case 5:
      StartEffect("enemy", effect_kind::kCritical);
      step = 6;
      break;
    case 7:
      ResetAnimation();
      ShowIndicator(Indicator::kAttack, false);
      SetFloat("AttackCnt", 0.0f);
      SetInt("DodgeStep", 0);
      step = 0;
      SetInt("State1", 0);
      break;
    default:  // 0 idle; 6 waits for the critical attack's script
      break;
  }
}

void Player::GuardStep(float deltaTime) {
  int& step = IntRef("GuardStep");
  if (step == 0) return;
  float& count = FloatRef("GuardCnt");
  count += deltaTime;
  switch (step) {
    case 1:
      ShowIndicator(Indicator::kGuard, true);
      count = 0.0f;
      step = 2;
      SetFloat("SPRegeneratePow", 0.1f);  // SP come back slowly behind a guard
      SetInt("ImgNumY", kGuardRow);
      SetInt("ImgNum", kGuardRow * 4);
      charaDraw->frameTime = kGuardFrameTime;
      break;
    case 2:
      if (count > GetFloat("JustGuardTim")) step = 3;
      break;
    case 3:
      if (GetInt("SPOverHeat") != 0) step = 4;  // the SP ran out under the blows
      break;
    case 4:
      ShowLastFrameOfRow();
      ResetAnimation();
      ShowIndicator(Indicator::kGuard, false);
      count = 0.0f;
      step = 0;
      SetInt("State1", 0);
      SetFloat("SPRegeneratePow", 1.0f);
      break;
    case 5:
      ShowLastFrameOfRow();
      ResetAnimation();
      count = 0.0f;
      step = 6;
      break;
    case 6:
      // The recovery gauge ("GuardRatio", drawn by the update) has run out.
      if (1.0f - count < 0.0f) {
        SetFloat("GuardRatio", 0.0f);
        step = 4;
      }
      break;
    default:
      break;
  }
}

void Player::DodgeStep() {
  int& step = IntRef("DodgeStep");
  if (step == 1) {
    UseSP(GetFloat("DodgeCst"));
    SetFloat("DodgeCst", 5.0f);
    step = 2;
    StartEffect("enemy", effect_kind::kDodgeAct);
  } else if (step == 4) {
    ResetAnimation();
    step = 0;
    SetInt("State1", 0);
  }
}

void Player::HealStep(float deltaTime) {
  int& step = IntRef("HealingStep");
  if (step == 0) return;
  float& clock = FloatRef("HealingCnt");
  int& charges = IntRef("HealingCnt");
  clock += deltaTime;
  switch (step) {
    case 1:
      step = charges > 0 ? 2 : 4;
      break;
    case 2:
      // The HP come back when the effect's script runs "@@Heling".
      StartEffect("player", effect_kind::kHealing);
      charges = SaturatingAdd(charges, -1);
      step = 3;
      clock = 0.0f;
      break;
    case 3:
      if (clock > GetFloat("HealingTim")) step = 4;
      break;
    case 4:
      clock = 0.0f;
      SetInt("State1", 0);
      step = 0;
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
    case 1:
      if (mp - GetFloat("MagicCst") < 0.0f) {
        step = 4;  // too little MP: dropped, nothing paid
      } else {
        mp -= GetFloat("MagicCst");
        step = 2;
      }
      break;
    case 2:
      StartEffect("enemy", effect_kind::kMagic2);
      step = 3;
      break;
    case 4:
      step = 0;
      break;
    case 5: {
      if (GetInt("State1") != 0) break;  // waits for the running attack or skill
      StartEffect("enemy", effect_kind::kMagic3);
      if (SubGame* battle = subGame.get(); battle && battle->infoMsg) {
        battle->infoMsg->Show("ランタンミスト");
      }
      const float maxMP = GetFloat("MaxMP");
      if (mp >= 0.5f * maxMP) mp = 0.1f * maxMP;
      SetInt("State1", 1);
      step = 6;
      // Last frame's MP ratio: the update refreshes it after the machines.
      const float coolDown = 5.0f + 5.0f * (1.0f - GetFloat("RatioMP"));
      SetFloat("MagicTim", coolDown);
      charge = coolDown;
      break;
    }
    case 7:
      // One second of after-hit blinking.
      SetInt("DmgReceive", 1);
      SetFloat("DmgReceiveReturnTim", 1.0f);
      SetFloat("DmgReceiveReturnCnt", 0.0f);
      step = 8;
      SetInt("DodgeStep", 0);
      SetFloat("DodgeCnt", 0.0f);
      SetInt("State1", 0);
      break;
    case 8: {
      // The cool-down: the charge drains over "MagicTim" seconds.
      float left = charge - deltaTime;
      if (charge <= 0.0f) {
        left = 0.0f;
        step = 9;
      }
      SetFloat("MagicTmp", left);
      charge = left;
      break;
    }
    case 9:
      SetFloat("MagicTim", 10.0f);
      step = 0;
      break;
    default:  // 0 idle; 3 and 6 wait for their effect's script
      break;
  }
}
