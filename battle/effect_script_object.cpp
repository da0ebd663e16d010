#include "battle/effect_script_object.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "app/game.h"
#include "battle/game_state.h"
#include "battle/hit_resolution.h"
#include "battle/script_command.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "framework/sprite_component.h"
#include "platform/kit.h"

namespace {

// Both frame tables of a fighter hold 30 pictures.
constexpr int64_t kFighterFrames = 30;
// Path parts are reserved once, so that setting them in a fight reuses room.
constexpr size_t kPathRoom = 256;

// A non-finite number of seconds would never run out and hold its slot for
// the whole battle.
float FiniteSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds)) return seconds;
  PrintDebugText("%s: 秒数が有限ではありません、0 とします\n", what);
  return 0.0f;
}

// Said with the script's index and line (counted from 1), so its author
// finds it.
void ReportLine(const EffectScriptObject& effect, const char* word, const char* argument,
                const char* problem) {
  PrintDebugText("エフェクトスクリプト %d の %d 行目 %s:%s：%s\n", effect.scriptIndex,
                 effect.line + 1, word, argument, problem);
}

// A number of a line that must be a finite float; none, said so, for "inf",
// "nan" or one past float's range: read as 0 or as the largest float, it
// would quietly hide the sprite or fling it off the screen.
std::optional<float> FiniteNumber(const EffectScriptObject& effect, const char* word,
                                  const char* argument, const char* field) {
  const float value = ReadFloatConversion(field);
  if (std::isfinite(value)) return value;
  ReportLine(effect, word, argument, "有限の数ではないため無視します");
  return std::nullopt;
}

void SetScale(EffectScriptObject& effect, const char* argument) {
  if (auto scale = FiniteNumber(effect, "@@SetExRate", argument, argument)) {
    effect.sprite->scale = *scale;
  }
}

// The fighter the owner commands act on; none for an effect without owner.
template <typename Command>
void WithOwner(EffectScriptObject& effect, Command command) {
  if (UnitChara* owner = effect.owner.get()) command(*owner);
}

bool InPlay(const EffectScriptObject& effect) {
  const SubGame* battle = effect.battle();
  return battle && battle->GetInt("GameState") == kGamePlay;
}

void Hit(EffectScriptObject& effect, const char* argument, HitKind kind) {
  if (SubGame* battle = effect.battle()) {
    battle->Damage(effect.target().c_str(), ReadIntPrefix(argument) != 0, kind);
  }
}

void ResetOwnerAnimation(EffectScriptObject& effect, const char*) {
  if (!InPlay(effect)) return;
  WithOwner(effect, [](UnitChara& owner) {
    // The last frame of a four-frame row.
    if ((static_cast<int64_t>(owner.GetInt("ImgNum")) + 1) % 4 == 0) owner.ResetAnimation();
  });
}

void Heal(EffectScriptObject& effect, const char* argument) {
  if (std::strcmp(argument, "enemy") == 0) return;
  SubGame* battle = effect.battle();
  if (Player* player = battle ? battle->player.get() : nullptr) player->Heal();
}

using EffectCommand = ScriptCommand<EffectScriptObject&, const char*>;

// In the order the words are tried.
const EffectCommand kEffectCommands[] = {
    {"@@AAAAAA", [](EffectScriptObject&, const char*) {}},
    {"@@EffectRush",
     [](EffectScriptObject& e, const char* a) {
       if (SubGame* battle = e.battle()) battle->EffectRush(a, e.owner.get());
     }},
    {"@@SetInt",
     [](EffectScriptObject& e, const char* a) {
       WithOwner(e, [a](UnitChara& owner) { owner.SetIntCommand(a); });
     }},
    {"@@SetFloat",
     [](EffectScriptObject& e, const char* a) {
       WithOwner(e, [a](UnitChara& owner) { owner.SetFloatCommand(a); });
     }},
    {"@@AddPosition", [](EffectScriptObject& e, const char* a) { e.AddPosition(a); }},
    {"@@ReSetAnime", ResetOwnerAnimation},
    {"@@SetImg",
     [](EffectScriptObject& e, const char* a) {
       if (InPlay(e)) e.SetAnimation(a);
     }},
    {"@@SetExRate", SetScale},
    {"@@Heling", Heal},
    {"@@Damage", [](EffectScriptObject& e, const char* a) { Hit(e, a, kHitNormal); }},
    {"@@BreakDmg", [](EffectScriptObject& e, const char* a) { Hit(e, a, kHitBreak); }},
    {"@@HomingDmg", [](EffectScriptObject& e, const char* a) { Hit(e, a, kHitHoming); }},
    {"@@sound", [](EffectScriptObject& e, const char* a) { e.game()->PlaySound(a); }},
    {"@@waite", [](EffectScriptObject& e, const char* a) { e.ParseWait(a); }},
    {"@@img",
     [](EffectScriptObject& e, const char* a) {
       e.SetString("pathC", a);
       e.ReloadImage();
     }},
    {"@@end", [](EffectScriptObject& e, const char*) { e.Reset(); }},
    {"@@print", [](EffectScriptObject&, const char* a) { PrintDebugText("%s\n", a); }},
};

struct AnimationRow {
  const char* word;
  int row;
};

const AnimationRow kAnimationRows[] = {
    {"Attack", 2}, {"Dodge", 4}, {"Magic", 1}, {"Crit", 5}, {"Ult", 6}};

}  // namespace

EffectScriptObject::EffectScriptObject(Game* game, SubGame* battle, int drawOrder)
    : Actor(game), sprite(new SpriteComponent(this, drawOrder)), subGame(battle) {
  AddString("path", "");
  AddString("pathA", "trial/img/effect/");
  AddString("pathB", "attack/");
  AddString("pathC", "000");
  AddString("pathD", ".png");
  AddString("caller", "");
  AddString("target", "");
  AddInt("Delay", 0);
  AddFloat("DelayTim", 0.0f);
  AddFloat("DelayCnt", 0.0f);
  for (const char* name : {"path", "pathB", "pathC", "caller", "target"}) {
    stringValues.find(name)->second->reserve(kPathRoom);
  }
  path_ = stringValues.find("path")->second.get();
  target_ = stringValues.find("target")->second.get();
  delay_ = intValues.find("Delay")->second.get();
  delayTime_ = GetFloatPtr("DelayTim");
  delayCount_ = GetFloatPtr("DelayCnt");
  Reset();
}

void EffectScriptObject::Reset() {
  ++starts_;
  owner.Reset();
  sprite->SetTexture(-1);
  sprite->scale = 0.5f;
  sprite->SetOffset({0.0001f, 0.0001f});
  waitTime = 0.0f;
  waitCount = 0.0f;
  runState = kScriptRun;
  line = 0;
  scriptIndex = 0;
  visible = 0;
}

void EffectScriptObject::Start(int script, std::string_view folder) {
  Reset();
  SetString("pathB", folder);
  scriptIndex = script;
  visible = 1;
}

void EffectScriptObject::DelayStart(float seconds) {
  *delay_ = 1;
  *delayTime_ = FiniteSeconds(seconds, "EffectRush");
  *delayCount_ = 0.0f;
}

void EffectScriptObject::UpdateActor(float deltaTime) {
  if (!visible || !InPlay(*this)) return;
  Step(deltaTime);
}

void ADV_EffectScriptObject::UpdateActor(float deltaTime) {
  if (visible) Step(deltaTime);
}

void EffectScriptObject::Step(float deltaTime) {
  UpdateDelay(deltaTime);
  if (*delay_ != 0) return;
  StepScript({waitTime, waitCount, runState, line}, kEffectScriptLines, deltaTime, [this] {
    const unsigned started = starts_;
    RunLine();
    // Ended, or restarted as a new effect (a full pool hands out slot 0):
    // the new effect's first line is still to run.
    return starts_ == started;
  });
}

void EffectScriptObject::UpdateDelay(float deltaTime) {
  if (*delay_ == 0) return;
  *delayCount_ += deltaTime;
  if (*delayCount_ > *delayTime_) {
    *delay_ = 0;
    *delayCount_ = 0.0f;
    *delayTime_ = 0.0f;
  }
}

void EffectScriptObject::RunLine() {
  SubGame* owningBattle = battle();
  if (!owningBattle) return;
  EffectScriptTable& table = *owningBattle->effects.effectScripts;
  if (line >= kEffectScriptLines) {
    // No "@@end": the effect ends here rather than read past its script.
    if (!table.overrunReported[scriptIndex]) {
      table.overrunReported[scriptIndex] = true;
      PrintDebugText("エフェクトスクリプト %d が @@end なしで終わりました\n", scriptIndex);
    }
    Reset();
    return;
  }
  char fields[2][kShortFieldSize];
  SplitShortFields(table.scripts[scriptIndex][line], fields, ':', 2);
  RunScriptCommand(kEffectCommands, fields[0], *this, fields[1]);
}

void EffectScriptObject::ParseWait(const char* argument) {
  if (std::strcmp(argument, "none") == 0) {
    runState = kScriptRun;
    return;
  }
  if (runState != kScriptRun) return;
  char fields[3][kFieldSize];
  SplitFields(argument, fields, ',', 3);
  // A word or a time left out is a slip, not a wish to stop the effect for
  // good: said, and the script goes on.
  if (fields[0][0] == '\0') {
    ReportLine(*this, "@@waite", argument, "待ち方がないため無視します");
    return;
  }
  if (std::strcmp(fields[0], "time") != 0) {
    runState = kScriptHalted;
    return;
  }
  if (!StartsWithFloat(fields[1])) {
    ReportLine(*this, "@@waite", argument, "秒数がないため無視します");
    return;
  }
  // A time that never runs out would hold the slot for the whole battle.
  const std::optional<float> seconds = FiniteNumber(*this, "@@waite", argument, fields[1]);
  if (!seconds) return;
  runState = kScriptTimedWait;
  waitTime = *seconds;
  waitCount = 0.0f;
}

void EffectScriptObject::AddPosition(const char* argument) {
  char fields[2][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 2);
  // A coordinate of 0 keeps that axis, as a refused one does.
  const float dx = FiniteNumber(*this, "@@AddPosition", argument, fields[0]).value_or(0.0f);
  const float dy = FiniteNumber(*this, "@@AddPosition", argument, fields[1]).value_or(0.0f);
  sprite->SetOffset({dx, dy});
}

void EffectScriptObject::ReloadImage() {
  // Built in the "path" cell itself, whose room is kept between images.
  path_->clear();
  for (const char* part : {"pathA", "pathB", "pathC", "pathD"}) {
    *path_ += *stringValues.find(part)->second;
  }
  sprite->SetTexture(game()->LoadImage(*path_));
}

void EffectScriptObject::SetAnimation(const char* argument) {
  char fields[2][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 2);
  int row = 0;
  bool known = false;
  for (const AnimationRow& each : kAnimationRows) {
    if (std::strcmp(fields[0], each.word) == 0) {
      row = each.row;
      known = true;
      break;
    }
  }
  if (!known) PrintDebugText("EffectScriptObject::SetAnimation error\n");
  UnitChara* fighter = owner.get();
  if (!fighter) return;
  const int frame = ReadIntPrefix(fields[1]);
  const int64_t picture = static_cast<int64_t>(frame) + 4 * row;
  if (picture < 0 || picture >= kFighterFrames) {
    PrintDebugText("@@SetImg: 絵の番号 %lld は表にありません\n", static_cast<long long>(picture));
    return;
  }
  const int shownRow = fighter->GetInt("ImgNumY");
  if (shownRow >= 1 && shownRow != row) return;
  fighter->SetInt("ImgNumY", row);
  fighter->SetInt("ImgNum", static_cast<int>(picture));
  fighter->SetFloat("ImgCnt", 0.0f);
}
