// Arbitrary bytes as the scripts of a fight, played for a few seconds of a
// live battle: the enemy's move script, its status file and the effect
// scripts, which the fighters start by kind as they attack, guard, dodge,
// heal and get hit. The input's parts are separated by zero bytes: the move
// script, the status file, then the effect scripts in list order. The player
// attacks, casts, dodges, heals and guards on a fixed rhythm. Every input gets
// a game of its own, gone when it ends, so libFuzzer's leak check after each
// input sees that input alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/virtual_buttons.h"
#include "platform/key_codes.h"
#include "tests/fuzz/game_session.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

// The effect kinds the fighters start, and the battle's own story effect.
constexpr int kEffectScripts = 28;
// Four seconds of play.
constexpr int kFrames = 256;

constexpr const char* kFlow =
    "@@CreateGame:sub\n"
    "@@EnemySet:fuzz,fuzz\n"
    "@@StatusReset\n"
    "@@CurtainOpen\n"
    "@@SetGameState:play\n"
    "@@waite:menu\n"
    "@@label:pose\n"
    "@@waite:menu\n"
    "@@label:win\n"
    "@@CallEffect:lantern/,27,480,330\n"
    "@@waite:menu\n"
    "@@label:lose\n"
    "@@waite:menu\n"
    "@@leadEnd\n";

std::string EffectPath(int index) {
  return "trial/script/effect/" + std::to_string(index) + ".txt";
}

std::unique_ptr<fuzzing::MemoryFiles> Tree(std::string_view input) {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put("trial/img_list.txt", "");
  files->Put("trial/sound_list.txt", "");
  files->Put("trial/script/firstreade.txt", kFlow);
  std::string list;
  for (int i = 0; i < kEffectScripts; ++i) list += EffectPath(i) + "\n";
  files->Put("trial/script_list.txt", list);
  // A listed script the input has no part for is missing, as a file can be.
  for (int part = 0;; ++part) {
    const size_t end = std::min(input.find('\0'), input.size());
    const std::string path = part == 0   ? "trial/script/move/fuzz.txt"
                             : part == 1 ? "trial/script/status/fuzz.txt"
                                         : EffectPath(part - 2);
    files->Put(path, std::string(input.substr(0, end)));
    if (end == input.size()) break;
    input.remove_prefix(end + 1);
  }
  return files;
}

struct Press {
  int button;
  int key;
  int from, to;
};

// Taps (a button counts after four frames down and acts on its release),
// then a guard held for a while.
constexpr Press kPresses[] = {
    {IK_R, kKeyR, 20, 24},  {IK_L, kKeyL, 50, 54},  {IK_A, kKeyA, 80, 84},
    {IK_R, kKeyR, 110, 114}, {IK_Y, kKeyY, 140, 144}, {IK_R, kKeyR, 170, 230},
};

headless::Options Player() {
  headless::Options options;
  for (const Press& press : kPresses) options.input.HoldKey(press.key, press.from, press.to);
  return options;
}

}  // namespace

// The battle makes its save file under save/: a folder of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("battle-scripts-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::GameSession session(Tree(std::string_view(reinterpret_cast<const char*>(data), size)),
                               Player());
  Game& game = session.game();
  for (const Press& press : kPresses) game.keyMap[press.button] = press.key;
  for (int frame = 0; frame < kFrames && game.running; ++frame) session.StepFrame();
  return 0;
}
