// Arbitrary bytes as the argument of "@@ifGoto", chosen over a battle object,
// a player and an enemy with a few named values. A chosen label is always a
// bracketed text of the line: no blank, no "]", zero-terminated in its room.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/game.h"
#include "battle/condition_expression.h"
#include "framework/actor.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

struct Fighters {
  Game game;
  Actor battle{&game};
  Actor player{&game};
  Actor enemy{&game};
};

Fighters& TheFighters() {
  static Fighters* fighters = [] {
    auto* made = new Fighters;
    made->battle.AddInt("RoundCnt", 2);
    made->battle.AddFloat("Speed", 1.5f);
    made->player.AddInt("NowHP", 30);
    made->player.AddInt("HealingCnt", 2);
    made->player.AddFloat("HealingCnt", 0.0f);
    made->enemy.AddInt("NowHP", 0);
    made->enemy.AddFloat("Anger", 0.25f);
    return made;
  }();
  return *fighters;
}

}  // namespace

// Malformed lists print on the debug text, which needs a started kit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  headless::Install();
  StartKit();
  TheFighters();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fighters& f = TheFighters();
  auto read = [&f](std::string_view name) { return ReadOperand(&f.battle, &f.player, &f.enemy, name); };
  std::string_view argument(reinterpret_cast<const char*>(data), size);
  std::optional<ConditionLabel> label = ChooseIfGotoLabel(argument, read);
  ClearDebugText();
  if (label) {
    const char* end = static_cast<const char*>(std::memchr(label->text, '\0', sizeof label->text));
    if (!end) std::abort();
    if (std::string_view(label->text, end - label->text).find_first_of(" ]") != std::string_view::npos) {
      std::abort();
    }
  }
  return 0;
}
