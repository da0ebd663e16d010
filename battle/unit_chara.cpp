#include "battle/unit_chara.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/chara_draw.h"
#include "battle/condition_expression.h"
#include "battle/mini_script.h"
#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"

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

bool IsUsableHitPoint(std::string_view name, float value) {
  if (name == "MaxHP") return std::isfinite(value) && value > 0.0f;
  if (name == "HP" || name == "NowHP") return std::isfinite(value);
  return true;
}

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
  float* cell = GetFloatPtr(name, Lookup::kMayBeAbsent);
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
  // The floor and the cap stop an infinity as they stop any large value, so
  // a blow past the float range still defeats its target. A NaN is judged as
  // it came: the floor would make it 0 hit points and end the fight.
  float bounded = std::max(0.0f, x);
  if (op == "Add") {
    if (name == "NowHP") bounded = std::min(bounded, GetFloat("MaxHP"));
    if (name == "NowMP") bounded = std::min(bounded, GetFloat("MaxMP"));
  }
  if (!IsUsableHitPoint(name, std::isnan(x) ? x : bounded)) {
    // A NaN an operation made may carry a sign, which means nothing to a reader.
    const float shown = std::isnan(x) ? std::fabs(x) : x;
    PrintDebugText("%s: %.*s を %.*s %g で %g にはできません、%g のままです\n",
                   GetString("tag").c_str(), static_cast<int>(name.size()), name.data(),
                   static_cast<int>(op.size()), op.data(), value, shown, before);
    return;
  }
  *cell = bounded;
}

void UnitChara::SetFloatCommand(const char* argument) {
  char fields[3][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 3);
  // "nan" and "inf" read as what they say, so that the hit-point guard
  // refuses them; read as 0 they would end the fight.
  AffectF(fields[0], fields[1], ReadFloatConversion(fields[2]));
}

void UnitChara::SetIntCommand(const char* argument) {
  char fields[2][kShortFieldSize];
  SplitShortFields(argument, fields, ',', 2);
  SetInt(fields[0], ReadIntPrefix(fields[1]), Lookup::kMayBeAbsent);
}

namespace {

// An absent name has stopped a debug build already; a release build gets a
// scratch cell holding the absent value, not memory past the map's end.
template <typename T>
T& CellOrScratch(T* cell, T absent) {
  static T scratch;
  if (cell) return *cell;
  scratch = absent;
  return scratch;
}

}  // namespace

int& UnitChara::IntRef(std::string_view name) { return CellOrScratch(GetIntPtr(name), -999); }

float& UnitChara::FloatRef(std::string_view name) {
  return CellOrScratch(GetFloatPtr(name), -999.0f);
}

void UnitChara::StartEffect(std::string_view target, int kind) {
  if (SubGame* battle = subGame.get()) battle->CreateEffect(GetString("tag"), target, kind);
}

bool UnitChara::UseSP(float cost) {
  if (cost == 0.0f || GetInt("SPOverHeat") != 0) return false;
  float& now = FloatRef("NowSP");
  if (now - cost <= 0.0f) {
    // The action goes ahead on the last SP.
    SetInt("SPOverHeat", 1);
    SetFloat("SPRegenerateTim", GetFloat("SPORegenerateTim"));
    now = 0.0f;
  } else {
    SetFloat("SPRegenerateTim", GetFloat("SPSRegenerateTim"));
    now -= cost;
  }
  SetFloat("SPRegenerateCnt", 0.0f);
  return true;
}

void UnitChara::AddSP(float amount) {
  if (amount == 0.0f) return;
  float& now = FloatRef("NowSP");
  const float max = GetFloat("MaxSP");
  now = now + amount > max ? max : now + amount;
  if (GetInt("SPOverHeat") != 0 && now > GetFloat("SPRecastRatio") * max) {
    SetInt("SPOverHeat", 0);
    SetFloat("SPRegenerateTim", GetFloat("SPNRegenerateTim"));
  }
}

void UnitChara::ResetAnimation() {
  // In 64 bits: a row a script set to 0, below 0 or so large that the
  // product wraps has no last column, so it never ends here.
  const int64_t rowStart = int64_t{GetInt("ImgNumY")} * 4;
  if (rowStart <= 0 || GetInt("ImgNum") % rowStart != 3) return;
  SetInt("ImgNumY", 0);
  SetInt("ImgNum", 0);
  SetFloat("ImgCnt", 0.0f);
  if (charaDraw) charaDraw->frameTime = kIdleFrameTime;
}

void UnitChara::UpdateBlink(float deltaTime) {
  if (GetInt("DmgReceive") == 0) return;
  float& blinking = FloatRef("BlinkingCnt");
  blinking += deltaTime;
  if (blinking > GetFloat("BlinkingTime")) {
    blinking = 0.0f;
    SetInt("BlinkState", SaturatingAdd(GetInt("BlinkState"), 1) % 2);
  }
  float& inState = FloatRef("DmgReceiveReturnCnt");
  inState += deltaTime;
  if (inState > GetFloat("DmgReceiveReturnTim")) {
    // A longer time set for one after-hit state applies to that state only.
    SetFloat("DmgReceiveReturnTim", 0.2f);
    inState = 0.0f;
    blinking = 0.0f;
    SetInt("BlinkState", 0);
    SetInt("DmgReceive", 0);
  }
}

void UnitChara::MoveStep(float duration) {
  if (movePhase != 0) return;
  SetFloat("StartPos_X", GetFloat("CharaPosX"));
  SetFloat("StartPos_Y", GetFloat("CharaPosY"));
  SetFloat("moveTime", 0.0f);
  SetInt("MoveDir_X", 1);
  SetFloat("moveDuration", duration);
  movePhase = 1;
}

void UnitChara::UpdateMovePhase(float deltaTime) {
  float& time = FloatRef("moveTime");
  time += deltaTime;
  // A duration of 0 gives NaN or infinity here, which min takes as done.
  const bool done = std::min(1.0f, time / GetFloat("moveDuration")) >= 1.0f;
  if (movePhase == 1 && done) {
    time = 0.0f;
    movePhase = 2;
  } else if (movePhase == 2 && done) {
    movePhase = 0;
  }
}

float UnitChara::ReadOperand(std::string_view name) const {
  const SubGame* battle = subGame.get();
  const Actor* unit = this;
  if (name.substr(0, 2) == "P_") {
    unit = battle ? battle->player.get() : nullptr;
    name.remove_prefix(2);
  } else if (name.substr(0, 2) == "M_") {
    unit = battle;
    name.remove_prefix(2);
  }
  if (!unit) return -999.0f;
  const int asInt = unit->GetInt(name, Lookup::kMayBeAbsent);
  return asInt != -999 ? static_cast<float>(asInt) : unit->GetFloat(name, Lookup::kMayBeAbsent);
}

void UnitChara::IfGoto(const char* list, MiniScript& script) {
  auto read = [this](std::string_view name) { return ReadOperand(name); };
  if (auto label = ChooseIfGotoLabel(list, read)) script.GotoLabel(label->text, 0);
}
