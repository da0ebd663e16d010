// The enemy's move-script commands: one line a frame, looked up in a table so
// a line whose word is not here is left alone.
#include <algorithm>
#include <random>

#include "app/globals.h"
#include "battle/action_steps.h"
#include "battle/effect_kind.h"
#include "battle/enemy.h"
#include "battle/fighter_move_commands.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// A number the command cannot do without: a line whose number is missing is
// skipped and said to be wrong, rather than read as 0.
bool ReadScriptInt(const char* word, const char* text, int& out) {
  if (!StartsWithInt(text)) {
    PrintDebugText("ScriptError %s：%s\n", word, text);
    return false;
  }
  out = ReadIntPrefix(text);
  return true;
}

void BuildUp(Enemy& enemy) {
  const SubGame* battle = enemy.battle();
  const int round = battle ? battle->GetInt("RoundCnt") : 0;
  const float factor = round >= 7 ? 1.5f : 1.0f + 0.1f * static_cast<float>(round);
  for (const char* name : {"AttackPow", "MagicPow"}) {
    enemy.SetFloat(name, enemy.GetFloat(name) * factor);
  }
}

void Charge(Enemy& enemy, const char* argument) {
  int level = 0;
  if (ReadScriptInt("@@Charge", argument, level)) enemy.SetCharge(level);
}

void Resist(Enemy& enemy, const char* argument) {
  int kind = 0;
  if (ReadScriptInt("@@Resist", argument, kind)) enemy.SetResist(kind);
}

void Dodge(Enemy& enemy) {
  enemy.SetInt("DodgeStep", dodge_step::kStart);
  enemy.MoveStep(0.15f);
}

// The attacks land on the player; the power-ups play at the enemy itself.
template <effect_kind::Id kind>
void AtPlayer(Enemy& enemy, const char*) {
  enemy.StartEffect("player", kind);
}
template <effect_kind::Id kind>
void AtSelf(Enemy& enemy, const char*) {
  enemy.StartEffect("enemy", kind);
}

// The enemy's own; the commands of every fighter are tried first.
const MoveCommand<Enemy> kEnemyMoveCommands[] = {
    {"@@BuildReset", [](Enemy& e, const char*) { e.BuildReset(); }},
    {"@@BuildUp", [](Enemy& e, const char*) { BuildUp(e); }},
    {"@@Rand", [](Enemy& e, const char* a) { e.Rand(a); }},
    {"@@AddThink",
     [](Enemy& e, const char*) { e.SetInt("ThinkCnt", SaturatingAdd(e.GetInt("ThinkCnt"), 1)); }},
    {"@@ResetThink", [](Enemy& e, const char*) { e.SetInt("ThinkCnt", 0); }},
    {"@@infoMsg",
     [](Enemy& e, const char* a) {
       e.ResetAnimation();
       e.ShowNotice(a);
     }},
    {"@@Charge", Charge},
    {"@@ChargeOFF", [](Enemy& e, const char*) { e.SetCharge(0); }},
    {"@@dodge", [](Enemy& e, const char*) { Dodge(e); }},
    {"@@Breakpoint", [](Enemy& e, const char*) { e.SetInt("BreakPoint", e.moveScript.line + 1); }},
    {"@@goto2", [](Enemy& e, const char* a) { e.moveScript.GotoLabel(a, e.moveScript.line); }},
    {"@@Attack", AtPlayer<effect_kind::kAttack>},
    {"@@Magic", AtPlayer<effect_kind::kMagic>},
    {"@@BreakATK", AtPlayer<effect_kind::kBreakAttack>},
    {"@@BreakMGC", AtPlayer<effect_kind::kBreakMagic>},
    {"@@HomingATK", AtPlayer<effect_kind::kHomingAttack>},
    {"@@HomingMGC", AtPlayer<effect_kind::kHomingMagic>},
    {"@@PUp", AtSelf<effect_kind::kPowerUp>},
    {"@@MUp", AtSelf<effect_kind::kMagicPowUp>},
    {"@@Resist", Resist},
    {"@@ResistOFF",
     [](Enemy& e, const char*) {
       if (e.GetInt("ResistState") != 0) e.SetResist(0);
     }},
};

}  // namespace

int Enemy::RunMoveScript() { return RunMoveLine(*this, kEnemyMoveCommands) ? 0 : 1; }

void Enemy::Rand(const char* text) {
  char fields[2][kShortFieldSize];
  SplitShortFields(text, fields, ',', 2);
  int low = 0;
  int high = 0;
  if (!ReadScriptInt("@@Rand", fields[0], low) || !ReadScriptInt("@@Rand", fields[1], high)) {
    return;
  }
  // Written the wrong way round, the bounds still mean the same range.
  if (low > high) std::swap(low, high);
  std::uniform_int_distribution<int> draw(low, high);
  SetInt("RandNum", draw(RandomEngine()));
}
