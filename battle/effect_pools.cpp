// The battle's two pools, built, reset and retired with the battle, and
// effects started from them: by kind for the fight, by script index for the
// story side, singly or scattered over a disc.
#include "battle/effect_pools.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "battle/sub_game.h"
#include "files/split_fields.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// The scatter of bursts and rushes: the C runtime's own generator and range
// (0..32767), seeded once with 1, so the same positions come in every run.
int ScatterRandom() {
  static uint32_t next = 1;
  next = next * 1103515245u + 12345u;
  return static_cast<int>((next / 65536u) % 32768u);
}

// A point on the disc of `radius` around (cx, cy); the angle is drawn first.
Vector2 ScatterAround(float cx, float cy, float radius) {
  const int r1 = ScatterRandom();
  const int r2 = ScatterRandom();
  const float angle = static_cast<float>(r1 / 32767.0 * 6.2831855f);
  const float distance = static_cast<float>(r2 / 32767.0 * radius);
  return {cx + std::cos(angle) * distance, cy + std::sin(angle) * distance};
}

// The fighter an effect names by its tag; none for any other name.
UnitChara* Fighter(const SubGame& battle, std::string_view name) {
  if (name == "player") return battle.player.get();
  if (name == "enemy") return battle.enemy.get();
  return nullptr;
}

// The story side names scripts by index: one that names no loaded script is
// refused, with the command that asked.
std::optional<int> LoadedScript(int scriptCount, const char* field, const char* command) {
  const std::optional<int> index = ReadCheckedIntPrefix(field);
  if (index && *index >= 0 && *index < scriptCount) return index;
  PrintDebugText("%s: エフェクトスクリプト %s はありません(0..%d)\n", command, field,
                 scriptCount - 1);
  return std::nullopt;
}

template <typename Pool>
int FindFree(const Pool& pool) {
  for (size_t i = 0; i < pool.size(); ++i) {
    if (const EffectScriptObject* effect = pool[i].get(); effect && !effect->visible) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

template <typename Pool>
void RetireAll(const Pool& pool) {
  for (const auto& effect : pool) {
    if (Actor* e = effect.get()) e->SetState(1);
  }
}

}  // namespace

// The table makes the battle large: it lives on the heap, zero-filled.
EffectPools::EffectPools(SubGame& battle)
    : effectScripts(std::make_unique<EffectScriptTable>()), battle_(battle) {}

void EffectPools::LoadScripts() { effectScriptCount = LoadScriptList(*effectScripts); }

void EffectPools::Build(Game* game) {
  for (auto& effect : effectPool) {
    effect.Reset(new EffectScriptObject(game, &battle_, draw_order::kBattleEffects));
  }
  for (auto& effect : advEffectPool) {
    effect.Reset(new ADV_EffectScriptObject(game, &battle_, draw_order::kStoryEffects));
  }
}

void EffectPools::ResetBattleEffects() {
  for (auto& effect : effectPool) {
    if (EffectScriptObject* e = effect.get()) e->Reset();
  }
}

void EffectPools::Retire() {
  RetireAll(effectPool);
  RetireAll(advEffectPool);
}

void EffectPools::RegisterEffects() {
  for (int id = 0; id < kEffectKindCount; ++id) {
    effectKinds[kEffectKinds[id].name] = EffectKind{id, kEffectKinds[id].folder};
  }
}

bool EffectPools::EffectFolderOf(int id, int& scriptIndex, std::string_view& folder) {
  if (id < 0 || id >= kEffectKindCount) return false;
  scriptIndex = id;
  folder = kEffectKinds[id].folder;
  return true;
}

int EffectPools::FindFreeEffect() const { return FindFree(effectPool); }
int EffectPools::FindFreeAdvEffect() const { return FindFree(advEffectPool); }

void EffectPools::CreateEffect(std::string_view caller, std::string_view target, int kind) {
  const int free = FindFreeEffect();
  // A full pool cuts off the effect in slot 0 and starts the new one there.
  EffectScriptObject* effect = effectPool[free < 0 ? 0 : free].get();
  if (!effect) return;
  int script = 0;
  std::string_view folder;
  EffectFolderOf(kind, script, folder);
  effect->Start(script, folder);
  effect->owner.Reset(Fighter(battle_, caller));
  if (const UnitChara* at = Fighter(battle_, target)) effect->SetPosition({at->x, at->y});
  effect->SetString("caller", caller);
  effect->SetString("target", target);
}

void EffectPools::SpawnAdvEffect(const char* text) {
  char fields[4][kShortFieldSize];
  SplitShortFields(text, fields, ',', 4);
  const std::optional<int> script = LoadedScript(effectScriptCount, fields[1], "@@CallEffect");
  if (!script) return;
  const int free = FindFreeAdvEffect();
  EffectScriptObject* effect = advEffectPool[free < 0 ? 0 : free].get();
  if (!effect) return;
  effect->Start(*script, fields[0]);
  effect->SetPosition({ReadFloatPrefix(fields[2]), ReadFloatPrefix(fields[3])});
}

void EffectPools::BurstAdvEffects(const char* text) {
  char fields[8][kShortFieldSize];
  SplitShortFields(text, fields, ',', 8);
  const int count = ReadIntPrefix(fields[0]);
  if (count <= 0) return;
  const std::optional<int> script = LoadedScript(effectScriptCount, fields[2], "@@EffectRush");
  if (!script) return;
  const float cx = ReadFloatPrefix(fields[3]);
  const float cy = ReadFloatPrefix(fields[4]);
  const float radius = ReadFloatPrefix(fields[5]);
  const float interval = ReadFloatPrefix(fields[7]);
  for (int i = 0; i < count; ++i) {
    const int free = FindFreeAdvEffect();
    if (free < 0) return;
    EffectScriptObject& effect = *advEffectPool[free].get();
    effect.Start(*script, fields[1]);
    const Vector2 at = ScatterAround(cx, cy, radius);
    effect.DelayStart(static_cast<float>(i) * interval);
    effect.SetPosition(at);
  }
}

void EffectPools::EffectRush(const char* text, UnitChara* owner) {
  char fields[6][kShortFieldSize];
  SplitShortFields(text, fields, ',', 6);
  const int count = ReadIntPrefix(fields[0]);
  if (count <= 0) return;
  // An unknown name becomes a kind of its own: script 0, pictures straight
  // from the effect folder.
  auto kind = effectKinds.find(std::string_view(fields[1]));
  if (kind == effectKinds.end()) kind = effectKinds.emplace(fields[1], EffectKind{}).first;
  const std::string_view target(fields[2]);
  const float radius = ReadFloatPrefix(fields[3]);
  const float interval = ReadFloatPrefix(fields[5]);
  Vector2 centre{0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    const int free = FindFreeEffect();
    if (free < 0) return;
    EffectScriptObject& effect = *effectPool[free].get();
    effect.Start(kind->second.scriptIndex, kind->second.folder);
    const Vector2 offset = ScatterAround(0.0f, 0.0f, radius);
    effect.owner.Reset(owner);
    effect.SetString("caller", effect.GetString("tag"));
    if (const UnitChara* at = Fighter(battle_, target)) centre = {at->x, at->y};
    effect.SetString("target", target);
    effect.DelayStart(static_cast<float>(i) * interval);
    effect.SetPosition({centre.x + offset.x, centre.y + offset.y});
  }
}
