#include "tests/battle/battle_fixture.h"

#include <cstdlib>

#include "app/game.h"

namespace battle_testing {

void BattleTest::WriteEffects(const std::vector<std::vector<std::string>>& scripts) {
  std::string list;
  for (size_t i = 0; i < scripts.size(); ++i) {
    const std::string path = "trial/fx/" + std::to_string(i) + ".txt";
    std::string text;
    for (const std::string& line : scripts[i]) text += line + "\n";
    harness.tree().Write(path, text);
    list += path + "\n";
  }
  harness.tree().Write("trial/script_list.txt", list);
}

void BattleTest::StartBattle(const std::vector<std::string>& flow) {
  std::vector<std::string> lines = {"@@CreateGame:sub"};
  lines.insert(lines.end(), flow.begin(), flow.end());
  harness.WriteScript("trial/script/firstreade.txt", lines);
  harness.Start();
  harness.Step();  // the story runs "@@CreateGame"; the battle runs line 1
}

SubGame& BattleTest::battle() {
  for (Actor* actor : harness.game().actors()) {
    if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) return *found;
  }
  ADD_FAILURE() << "no battle";
  std::abort();
}

void Put(Actor& actor, std::string_view name, int value) {
  // Absent ints read -999; no fighter value is registered at that.
  if (actor.GetInt(name, Lookup::kMayBeAbsent) == -999) actor.AddInt(std::string(name), value);
  actor.SetInt(name, value);
}

void Put(Actor& actor, std::string_view name, float value) {
  if (!actor.GetFloatPtr(name, Lookup::kMayBeAbsent)) actor.AddFloat(std::string(name), value);
  actor.SetFloat(name, value);
}

std::vector<int> BusyEffects(const SubGame& battle) {
  std::vector<int> kinds;
  for (const auto& effect : battle.effects.effectPool) {
    if (effect && effect->visible) kinds.push_back(effect->scriptIndex);
  }
  return kinds;
}

}  // namespace battle_testing
