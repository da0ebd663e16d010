// Arbitrary bytes as the scrambled save file, read in memory. A file is
// taken whole or not at all, and what is taken is written so that it reads
// back and writes again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game.h"
#include "framework/actor.h"
#include "progress/save_file.h"
#include "progress/save_slot_values.h"

namespace {

// One battle object's slot values for the whole run.
Actor& TheSubGame() {
  static Actor* subGame = [] {
    Actor* made = new Actor(new Game);
    RegisterSaveSlotValues(*made);
    return made;
  }();
  return *subGame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Actor& subGame = TheSubGame();
  RegisterSaveSlotValues(subGame);  // fresh cells at the starting values
  // The writer's bytes show every value the reader can set.
  const std::string before = SaveFileBytes(subGame);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (ReadSaveBytes(input, subGame) != 0) {
    if (SaveFileBytes(subGame) != before) std::abort();
    return 0;
  }
  const std::string written = SaveFileBytes(subGame);
  if (ReadSaveBytes(written, subGame) != 0) std::abort();
  if (SaveFileBytes(subGame) != written) std::abort();
  return 0;
}
