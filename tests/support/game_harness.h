// The real game on the headless backend, stepped frame by frame the way the
// main loop steps it. Each harness has its own temporary game folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_tree.h"

namespace testing_support {

class GameHarness {
 public:
  GameHarness() = default;
  ~GameHarness();

  // Puts the bundled data tree (linked, not copied) and a saved button map in
  // the game's folder, so the title starts without asking for the buttons.
  void UseBundledData();
  // Writes a story script; the lines get a final "@@leadEnd" line.
  void WriteScript(const std::string& path, const std::vector<std::string>& lines);
  // Installs the headless kit and starts the game (the first present
  // included), as the entry does.
  void Start(const headless::Options& options = {});
  // Runs whole frames: clear, input, update, draw, present.
  void Step(int frames = 1);
  // Runs up to `frames` frames the way the main loop does, stopping before
  // the first frame that finds the running flag cleared; returns the frames
  // run.
  int StepWhileRunning(int frames);
  // Steps until the runner's line index reaches `line` or `limit` frames
  // have passed; returns the frames run.
  int StepUntilLine(int line, int limit = 600);

  // What the last presented frame drew, and its debug text.
  const headless::Frame& LastFrame() const;
  std::string DebugText() const { return LastFrame().debugText; }
  Game& game() { return *game_; }
  TempTree& tree() { return tree_; }
  int line() const;
  int state() const;

 private:
  TempTree tree_;
  std::unique_ptr<Game> game_;
};

}  // namespace testing_support
