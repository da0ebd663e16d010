/*
 * Helpers for the battle fixtures: they write effect scripts and the story script that hands over
 * to the battle, start the headless game for one frame, and reach into the running SubGame and its
 * actors.
 */
#include "tests/battle/battle_fixture.h"

#include <cstdlib>

#include "app/game.h"
#include "tests/support/lines.h"

namespace battle_testing {

void BattleTest::WriteEffects(const std::vector<std::vector<std::string>>& scripts) {
  std::string list;
  // Script i is written as trial/fx/i.txt and listed on line i, so its place in the list is its
  // script index.
  for (size_t i = 0; i < scripts.size(); ++i) {
    const std::string path = "trial/fx/" + std::to_string(i) + ".txt";
    harness.tree().Write(path, testing_support::JoinLines(scripts[i]));
    list += path + "\n";
  }
  harness.tree().Write("trial/script_list.txt", list);
}

void BattleTest::StartBattle(const std::vector<std::string>& flow, const kit::InputScript& input) {
  std::vector<std::string> lines = {"@@CreateGame:sub"};
  lines.insert(lines.end(), flow.begin(), flow.end());
  harness.WriteScript("trial/script/firstreade.txt", lines);
  headless::Options options;
  options.input = input;
  harness.Start(options);
  // One step, so the battle has run its first flow line before the test looks.
  harness.Step();
}

SubGame& RunningBattle(Game& game) {
  SubGame* battle = game.subGame.get();
  if (!battle) {
    ADD_FAILURE() << "no battle";
    // A reference needs an object, so after recording the failure the test process stops.
    std::abort();
  }
  return *battle;
}

void Put(Actor& actor, std::string_view name, int value) {
  // Absent ints read -999; no fighter value is registered at that.
  if (actor.GetInt(name, Lookup::kMayBeAbsent) == -999) actor.AddInt(std::string(name), value);
  actor.SetInt(name, value);
}

void Put(Actor& actor, std::string_view name, float value) {
  // Float values are checked by pointer rather than by the -999 sentinel.
  if (!actor.GetFloatPtr(name, Lookup::kMayBeAbsent)) actor.AddFloat(std::string(name), value);
  actor.SetFloat(name, value);
}

std::vector<int> BusyEffects(const SubGame& battle) {
  std::vector<int> kinds;
  for (const auto& effect : battle.effects.effectPool) {
    // Empty slots and hidden effects are skipped.
    if (effect && effect->visible) kinds.push_back(effect->scriptIndex);
  }
  return kinds;
}

}  // namespace battle_testing
