// The game's entry: settings the kit needs before anything else, start-up,
// the frame loop and shut-down.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/game.h"
#include "platform/kit.h"

namespace {

void RunFrames(Game& game) {
  for (;;) {
    if (PumpMessages() != 0) return;
    if (ClearRenderTarget() != 0) return;
    if (!game.running) return;
    game.PollInput();
    game.Update();
    game.Draw();
    if (PresentFrame() != 0) return;
  }
}

}  // namespace

int GameMain() {
  SetWindowIconResource(101);
  SetArchiveExtension("dxa");
  SetArchiveKey(GAME_ARCHIVE_KEY);
  SetUseArchive(1);

  try {
    auto game = std::make_unique<Game>();
    if (!game->Initialize()) return 0;

    SetRenderTarget(kBackBuffer);
    if (PresentFrame() == 0) RunFrames(*game);

    game->DeleteAllActors();
    WaitForAnyKey();
    StopKit();
  } catch (const std::exception& error) {
    // The game object is gone by now; say why the game stopped.
    std::fprintf(stderr, "amberLanternMist stopped: %s\n", error.what());
  }
  return 0;
}
