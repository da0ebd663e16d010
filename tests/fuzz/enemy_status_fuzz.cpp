// Arbitrary bytes as an enemy status file, read from memory into the enemy
// of one battle built at start-up. Whatever the file says, the reset that
// follows leaves the round's figures finite and the battle values at their
// start. The same bytes are also looked through for the sheets they name, as
// the battle does with a status file read ahead.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/progress_hooks.h"
#include "battle/sub_game.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/memory_kit.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr const char* kPath = "trial/script/status/fuzz.txt";

Enemy& TheEnemy() {
  static Enemy* enemy = [] {
    auto* battle = new SubGame(new Game, kProgressHooks);
    return battle->enemy.get();
  }();
  return *enemy;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

// The battle makes its save file under save/: a folder of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("enemy-status-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put(kPath, std::string(reinterpret_cast<const char*>(data), size));
  const fuzzing::MemoryTree tree(std::move(files));
  // Built in the first input's kit, which a later one may have replaced: its
  // pictures are gone then, which a status file does not read.
  Enemy& enemy = TheEnemy();
  // The values a reset keeps, back to a fresh enemy's.
  for (const char* kept : {"Add_HP", "Add_ATK", "Add_MGC", "HaveEXP", "clearTim"}) {
    enemy.SetInt(kept, 0);
  }
  enemy.LoadStatus(kPath);
  Enemy::PrefetchLooks(kPath, std::string_view(reinterpret_cast<const char*>(data), size));

  Check(enemy.GetString("tag") == "enemy");
  for (const char* figure : {"RoundRatio", "MaxHP", "NowHP", "MaxBG", "AttackPow", "MagicPow"}) {
    Check(std::isfinite(enemy.GetFloat(figure)));
  }
  Check(enemy.GetFloat("NowHP") == enemy.GetFloat("MaxHP"));
  Check(enemy.GetFloat("MaxBG") == 0.25f * enemy.GetFloat("MaxHP"));
  Check(enemy.GetFloat("NowBG") == 0.0f && enemy.GetInt("BGOverHeat") == 0);
  Check(enemy.GetInt("BreakPoint") == -1 && enemy.GetInt("Dead") == 0);
  Check(enemy.moveScript.line == 0 && enemy.moveScript.state == kScriptRun);
  return 0;
}
