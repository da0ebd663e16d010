#include "tests/fuzz/game_session.h"

#include "platform/kit.h"

namespace fuzzing {
namespace {

headless::Options Quiet(headless::Options options) {
  options.recordFrames = false;
  return options;
}

}  // namespace

GameSession::GameSession(std::unique_ptr<MemoryFiles> files, headless::Options options) {
  headless::Install(Quiet(std::move(options)));
  kit::InstallFileAccess(std::move(files));
  game_ = std::make_unique<Game>();
  game_->Initialize();
  SetRenderTarget(kBackBuffer);
  PresentFrame();
}

GameSession::~GameSession() {
  game_->DeleteAllActors();
  game_.reset();
  // A fresh kit drops what the game left with it and stops its threads; the
  // tree, installed by us and so kept by the kit, goes last.
  headless::Install(Quiet({}));
  kit::InstallFileAccess(nullptr);
}

void GameSession::StepFrame() {
  ClearRenderTarget();
  game_->PollInput();
  game_->Update();
  game_->Draw();
  PresentFrame();
}

}  // namespace fuzzing
