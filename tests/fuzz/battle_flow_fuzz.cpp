// Arbitrary bytes as battle flow lines: each line goes through the battle's
// interpreter and, when it is not a flow command, on to the story
// dispatcher, the way a battle runs a script. Lines run straight from the
// buffer (no frame between them), then one frame lets what they started
// update, draw and be deleted.
//
// Inputs share a game, as building one costs far more than most inputs. A
// fresh one now and then keeps what the inputs leave behind (actors, cached
// failures) from piling up, and with nothing of the old game left, that is
// where leaks are looked for: libFuzzer's own check after each input stops
// once too many inputs keep what they allocate, as inputs sharing a game do.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <sanitizer/lsan_interface.h>

#include "app/game.h"
#include "app/progress_hooks.h"
#include "battle/sub_game.h"
#include "story/script_object.h"
#include "tests/fuzz/game_session.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr int kInputsPerGame = 256;

std::unique_ptr<fuzzing::MemoryFiles> Tree() {
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put("trial/img_list.txt", "");
  files->Put("trial/sound_list.txt", "");
  files->Put("trial/script_list.txt", "");
  files->Put("trial/script/firstreade.txt", "@@waite:menu\n@@leadEnd\n");
  files->Put("trial/script/next.txt", "@@label:back\n@@leadEnd\n");
  return files;
}

// Puts up to the buffer's worth of the input's lines into the runner's
// script; returns how many.
int PutLines(ScriptBuffer& script, std::string_view text) {
  script.Init();
  int count = 0;
  while (!text.empty() && count < 64) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const size_t length = line.size() < kScriptLineSize - 1 ? line.size() : kScriptLineSize - 1;
    line.copy(script.lines[count], length);
    script.lines[count][length] = '\0';
    ++count;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  script.lineCount = count;
  return count;
}

struct Shared {
  std::unique_ptr<fuzzing::GameSession> session;
  int inputs = 0;
};

// The game, with a battle running. It is replaced when it has served its
// inputs or ended; the old one is gone before the leak check.
fuzzing::GameSession& Session() {
  // Never destroyed: at exit the kit it would tear down is gone already.
  static Shared& shared = *new Shared;
  Game* game = shared.session ? &shared.session->game() : nullptr;
  if (!game || ++shared.inputs > kInputsPerGame || !game->running || !game->story.get()) {
    shared.session.reset();
    if (__lsan_do_recoverable_leak_check() != 0) std::abort();
    shared.session = std::make_unique<fuzzing::GameSession>(Tree());
    shared.inputs = 1;
    game = &shared.session->game();
  }
  if (!game->subGame && !game->subGameRunning) {
    game->subGameRunning = 1;  // what "@@CreateGame:sub" does
    game->subGame.Reset(new SubGame(game, kProgressHooks));
  }
  return *shared.session;
}

}  // namespace

// The battle makes its save file under save/: a folder of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("battle-flow-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::GameSession& session = Session();
  Game& game = session.game();
  const int count =
      PutLines(game.story->script(), std::string_view(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < count; ++i) {
    SubGame* battle = game.subGame.get();
    ScriptObject* runner = game.story.get();
    if (!battle || !runner || !game.running) break;
    runner->script().line = i;
    runner->script().state = kStoryRun;
    if (battle->RunBattleCommand() == 1) game.RunStoryLine();
  }
  if (game.running) session.StepFrame();
  return 0;
}
