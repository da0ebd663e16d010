// Arbitrary bytes as battle flow lines: each line goes through the battle's
// interpreter and, when it is not a flow command, on to the story
// dispatcher, the way a battle runs a script. Lines run straight from the
// buffer (no frame between them), then one frame lets what they started
// update, draw and be deleted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/game.h"
#include "battle/sub_game.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/fuzz/memory_files.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

// A fresh game now and then keeps what the inputs leave behind (actors,
// cached failures) from piling up.
constexpr int kInputsPerGame = 256;

struct Session {
  std::unique_ptr<Game> game;
  int inputs = 0;
};

Session& TheSession() {
  static Session session;
  return session;
}

Game& FreshGame() {
  Session& session = TheSession();
  if (session.game) session.game->DeleteAllActors();
  session.game.reset();
  headless::Options options;
  options.recordFrames = false;
  headless::Install(options);
  auto files = std::make_unique<fuzzing::MemoryFiles>();
  files->Put("trial/img_list.txt", "");
  files->Put("trial/sound_list.txt", "");
  files->Put("trial/script/firstreade.txt", "@@waite:menu\n@@leadEnd\n");
  files->Put("trial/script/next.txt", "@@label:back\n@@leadEnd\n");
  kit::InstallFileAccess(std::move(files));
  session.game = std::make_unique<Game>();
  session.game->Initialize();
  session.inputs = 0;
  return *session.game;
}

void StepFrame(Game& game) {
  ClearRenderTarget();
  game.PollInput();
  game.Update();
  game.Draw();
  PresentFrame();
}

SubGame* RunningBattle(Game& game) {
  for (Actor* actor : game.actors()) {
    if (auto* battle = dynamic_cast<SubGame*>(actor); battle && battle->alive()) return battle;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("battle-flow-fuzz");
  FreshGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session& session = TheSession();
  Game* game = session.game.get();
  if (++session.inputs > kInputsPerGame || !game->running || !game->story.get()) {
    game = &FreshGame();
  }
  if (!RunningBattle(*game) && !game->subGameRunning) {
    // What "@@CreateGame:sub" does.
    game->subGameRunning = 1;
    new SubGame(game);
  }

  ScriptBuffer& script = game->story->script();
  script.Init();
  std::string_view text(reinterpret_cast<const char*>(data), size);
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

  for (int i = 0; i < count; ++i) {
    SubGame* battle = RunningBattle(*game);
    ScriptObject* runner = game->story.get();
    if (!battle || !runner || !game->running) break;
    runner->script().line = i;
    runner->script().state = kStoryRun;
    if (battle->RunBattleCommand() == 1) game->RunStoryLine();
  }
  if (game->running) StepFrame(*game);
  return 0;
}
