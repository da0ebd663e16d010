#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/effect_kind.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "tests/support/lines.h"

namespace testing_support {

namespace {

struct BlankPicture {
  const char* path;
  int width;
  int height;
};

// The player's two sheets (7 rows of 4 frames of 64 pixels), the panel's
// floor and icons, and the mark sheets (frames of 640 pixels).
constexpr BlankPicture kBattlePictures[] = {
    {"trial/img/chara/b0010.png", 256, 448},  {"trial/img/chara/b0011.png", 256, 448},
    {"trial/img/bg/ground.png", 96, 32},      {"trial/img/item/0000.png", 48, 48},
    {"trial/img/item/0001.png", 48, 48},      {"trial/img/item/0010.png", 48, 48},
    {"trial/img/effect/attack.png", 640, 640}, {"trial/img/effect/guard.png", 640, 640},
    {"trial/img/effect/resist_1.png", 640, 640}, {"trial/img/effect/charge.png", 640, 640},
};

}  // namespace

GameHarness::~GameHarness() {
  if (game_) game_->DeleteAllActors();
}

void GameHarness::UseBundledData() {
  const std::filesystem::path source = GAME_SOURCE_DIR;
  const std::filesystem::path root = tree_.root();
  std::filesystem::create_directory_symlink(source / "data/trial", root / "trial");
  std::filesystem::create_directories(root / "save");
  std::filesystem::copy_file(source / "tests/golden/CC.txt", root / "save/CC.txt");
}

void GameHarness::WriteScript(const std::string& path, const std::vector<std::string>& lines) {
  tree_.Write(path, JoinLines(lines) + "@@leadEnd\n");
}

void GameHarness::Start(const headless::Options& options) {
  // Empty preload lists keep their "cannot open" messages out of the tests,
  // and an effect list giving every kind one script that ends at once keeps
  // out the battle's word on kinds without one.
  for (const char* list : {"trial/img_list.txt", "trial/sound_list.txt"}) {
    if (!std::filesystem::exists(std::filesystem::path(tree_.root()) / list)) tree_.Write(list, "");
  }
  if (!std::filesystem::exists(std::filesystem::path(tree_.root()) / "trial/script_list.txt")) {
    tree_.Write("trial/fx/kind.txt", "@@end\n");
    std::string list;
    for (int kind = 0; kind < kEffectKindCount; ++kind) list += "trial/fx/kind.txt\n";
    tree_.Write("trial/script_list.txt", list);
  }
  // The pictures every battle loads, blank, so that their "cannot load"
  // messages stay out as well; a test that wrote its own keeps it.
  for (const BlankPicture& picture : kBattlePictures) {
    if (!std::filesystem::exists(std::filesystem::path(tree_.root()) / picture.path)) {
      tree_.WritePng(picture.path, picture.width, picture.height);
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
