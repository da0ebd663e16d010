#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kit.h"
#include "story/script_object.h"

namespace testing_support {

GameHarness::~GameHarness() {
  if (game_) game_->DeleteAllActors();
}

void GameHarness::WriteScript(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  text += "@@leadEnd\n";
  tree_.Write(path, text);
}

void GameHarness::Start(const headless::Options& options) {
  // Empty preload and effect lists keep their "cannot open" messages out of
  // the tests.
  for (const char* list : {"trial/img_list.txt", "trial/sound_list.txt", "trial/script_list.txt"}) {
    if (!std::filesystem::exists(std::filesystem::path(tree_.root()) / list)) tree_.Write(list, "");
  }
  // Every battle loads the player's two sheets (7 rows of 4 frames of 64
  // pixels); blank ones keep their "cannot load" messages out as well.
  for (const char* sheet : {"trial/img/chara/b0010.png", "trial/img/chara/b0011.png"}) {
    if (!std::filesystem::exists(std::filesystem::path(tree_.root()) / sheet)) {
      tree_.WritePng(sheet, 256, 448);
    }
  }
  headless::Install(options);
  game_ = std::make_unique<Game>();
  ASSERT_TRUE(game_->Initialize());
  SetRenderTarget(kBackBuffer);
  PresentFrame();
}

void GameHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    ClearRenderTarget();
    game_->PollInput();
    game_->Update();
    game_->Draw();
    PresentFrame();
  }
}

int GameHarness::StepWhileRunning(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!game_->running) return i;
    Step();
  }
  return frames;
}

int GameHarness::StepUntilLine(int target, int limit) {
  int frames = 0;
  while (frames < limit && line() < target) {
    Step();
    ++frames;
  }
  return frames;
}

const headless::Frame& GameHarness::LastFrame() const {
  const auto& frames = headless::Frames();
  return frames[frames.size() - 2];
}

int GameHarness::line() const {
  ScriptObject* runner = game_->story.get();
  return runner ? runner->script().line : -1;
}

int GameHarness::state() const {
  ScriptObject* runner = game_->story.get();
  return runner ? runner->script().state : -1;
}

}  // namespace testing_support
