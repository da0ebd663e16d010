// Arbitrary bytes as "save/config.txt". A file is taken whole or not at all,
// and whatever is taken can be saved and read back as good.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/game.h"
#include "settings/config_file.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr float kUntouched = 0.25f;

// One game for the whole run, with only the cells the reader needs.
Game& TheGame() {
  static Game* game = [] {
    Game* made = new Game;
    for (const char* name : kVolumeSettings) made->floatSettings[name] = std::make_shared<float>(0.0f);
    return made;
  }();
  return *game;
}

void ResetVolumes(Game& game) {
  for (const char* name : kVolumeSettings) *game.FloatSetting(name) = kUntouched;
}

bool VolumesUntouched(Game& game) {
  for (const char* name : kVolumeSettings) {
    if (*game.FloatSetting(name) != kUntouched) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("config-file-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream("save/config.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Game& game = TheGame();
  ResetVolumes(game);
  if (!game.LoadConfig()) {
    if (!VolumesUntouched(game)) std::abort();
    return 0;
  }
  game.SaveConfig();
  ResetVolumes(game);
  if (!game.LoadConfig()) std::abort();
  return 0;
}
