#include "battle/unit_chara.h"

#include <algorithm>
#include <cstdio>

#include "battle/condition_expression.h"
#include "battle/mini_script.h"
#include "battle/sub_game.h"
#include "framework/number_text.h"
#include "platform/kit.h"
#include "story/split_fields.h"

namespace {

struct FloatDefault {
  const char* name;
  float value;
};

// Registered in this order, every one 0 (the move duration aside) until the
// reset gives the defaults.
constexpr const char* kIntNames[] = {"Dead", "SPOverHeat", "BlinkState", "ShadowHandle",
                                     "ShadowColor", "DmgReceive", "DodgeStep", "MoveDir_X",
                                     "MoveDir_Y", "Add_HP", "Add_MP", "Add_SP", "ImgNum",
                                     "ImgNumY"};

// The reset's plain defaults, in the reset's order; the maxima, the current
// values and the ratios follow from the bases and are set around them.
constexpr FloatDefault kResetFloats[] = {
    {"SPRecastRatio", 0.5f},     {"SPRegeneratePow", 1.0f},    {"SPRegenerateTim", 0.1f},
    {"SPNRegenerateTim", 0.1f},  {"SPORegenerateTim", 0.001f}, {"SPSRegenerateTim", 0.5f},
    {"SPRegenerateCnt", 0.0f},   {"DmgReceiveReturnTim", 0.2f}, {"DmgReceiveReturnCnt", 0.0f},
    {"DodgeCst", 5.0f},          {"JustDodgeTim", 0.25f},      {"DodgeTim", 0.2f},
    {"DodgeCnt", 0.0f},          {"StartPos_X", 0.0f},         {"StartPos_Y", 0.0f},
    {"CharaPosX", 0.0f},         {"CharaPosY", 0.0f},          {"MoveSpd", 3000.0f},
    {"moveTime", 0.0f},          {"moveDuration", 0.3f},       {"BlinkingTime", 0.12f},
    {"BlinkingCnt", 0.0f},       {"ImgCnt", 0.0f}};

constexpr const char* kOtherFloats[] = {"HP",    "MaxHP", "NowHP", "RatioHP", "MP",
                                        "MaxMP", "NowMP", "RatioMP", "SP",    "MaxSP",
                                        "NowSP", "RatioSP", "ShadowFirstPosX"};

}  // namespace

float FillRatio(float now, float max) { return max > 0.0f ? now / max : 0.0f; }

UnitChara::UnitChara(Game* game, SubGame* owner) : Actor(game), subGame(owner) {
  for (const char* name : kIntNames) AddInt(name, 0);
  for (const char* name : kOtherFloats) AddFloat(name, 0.0f);
  for (const FloatDefault& value : kResetFloats) AddFloat(value.name, 0.0f);
  SetFloat("moveDuration", 0.15f);
  ResetStatus();
}

void UnitChara::ResetStatus() {
  movePhase = 0;
  SetInt("Dead", 0);
  for (const char* pool : {"HP", "MP", "SP"}) {
    const std::string base(pool);
    SetFloat(base, 100.0f);
    SetFloat("Max" + base, 100.0f);
    // A battle starts with full HP and SP and no MP.
    SetFloat("Now" + base, base == "MP" ? 0.0f : 100.0f);
    SetFloat("Ratio" + base, FillRatio(GetFloat("Now" + base), GetFloat("Max" + base)));
  }
  for (const FloatDefault& value : kResetFloats) SetFloat(value.name, value.value);
  for (const char* name : {"SPOverHeat", "DmgReceive", "DodgeStep", "BlinkState", "ImgNumY",
                           "ImgNum"}) {
    SetInt(name, 0);
  }
  SetInt("MoveDir_X", 1);
  SetInt("MoveDir_Y", 1);
  SetInt("ShadowColor", static_cast<int>(PackColor(0, 0, 0)));
}

void UnitChara::AffectF(std::string_view name, std::string_view op, float value) {
  float* cell = GetFloatPtr(name);
  if (!cell) return;
  const float before = *cell;
  float x = before;
  if (op == "Add") {
    x = before + value;
  } else if (op == "Sub") {
    x = before - value;
  } else if (op == "Mul") {
    x = before * value;
  } else if (op == "Div") {
    x = value != 0.0f ? before / value : before;
  } else if (op == "Set") {
    x = value;
  } else {
    std::printf("AffectF: Unknown operation '%.*s'\n", static_cast<int>(op.size()), op.data());
  }
  x = std::max(0.0f, x);
  if (op == "Add") {
    if (name == "NowHP") x = std::min(x, GetFloat("MaxHP"));
    if (name == "NowMP") x = std::min(x, GetFloat("MaxMP"));
  }
  *cell = x;
}

void UnitChara::SetFloatCommand(const char* argument) {
  char fields[3][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 3);
  AffectF(fields[0], fields[1], ReadFloatPrefix(fields[2]));
}

void UnitChara::SetIntCommand(const char* argument) {
  char fields[2][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 2);
  SetInt(fields[0], ReadIntPrefix(fields[1]));
}

namespace {

// An int wins unless it reads -999 (absent); then the float.
float ReadNamedValue(const Actor* actor, std::string_view name) {
  if (!actor) return -999.0f;
  const int value = actor->GetInt(name);
  return value != -999 ? static_cast<float>(value) : actor->GetFloat(name);
}

}  // namespace

float UnitChara::ReadOperand(std::string_view name) const {
  const SubGame* battle = subGame.get();
  if (name.substr(0, 2) == "P_") {
    return ReadNamedValue(battle ? battle->player.get() : nullptr, name.substr(2));
  }
  if (name.substr(0, 2) == "M_") return ReadNamedValue(battle, name.substr(2));
  return ReadNamedValue(this, name);
}

void UnitChara::IfGoto(const char* list, MiniScript& script) {
  auto read = [this](std::string_view name) { return ReadOperand(name); };
  if (auto label = ChooseIfGotoLabel(list, read)) script.GotoLabel(label->text, 0);
}

bool UnitChara::UseSP(float) { return false; }
void UnitChara::AddSP(float) {}
void UnitChara::ResetAnimation() {}
void UnitChara::UpdateBlink(float) {}
void UnitChara::UpdateMovePhase(float) {}
void UnitChara::MoveStep(float) {}
