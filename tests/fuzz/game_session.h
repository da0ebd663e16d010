// A whole game on the headless kit, reading a data tree held in memory and
// started as the entry starts it. Destroyed, it leaves nothing behind: the
// pictures, fonts, sounds and read-aheads the kit holds for it, the kit's
// loader threads and the tree go with it. What one session made cannot
// reach the next, and a leak check right after one sees only what it lost.
#pragma once

#include <memory>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/memory_files.h"

namespace fuzzing {

class GameSession {
 public:
  // Frames are counted, never recorded, whatever `options` says.
  explicit GameSession(std::unique_ptr<MemoryFiles> files, headless::Options options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Game& game() { return *game_; }
  // One frame the way the main loop runs it: clear, input, update, draw,
  // present.
  void StepFrame();

 private:
  std::unique_ptr<Game> game_;
};

}  // namespace fuzzing
