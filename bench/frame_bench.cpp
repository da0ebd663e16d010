// The cost of the game's own frame work on the headless backend, where the
// device costs nothing: what is left is input dispatch, updates and draw
// submission.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "app/game.h"
#include "framework/actor.h"
#include "framework/sprite_component.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

// Moves a little every frame, like the story's images do.
class Drifter : public Actor {
 public:
  explicit Drifter(Game* game) : Actor(game) {}
  void UpdateActor(float dt) override { x += 10.0f * dt; }
};

headless::Options Unrecorded() {
  headless::Options options;
  options.recordFrames = false;
  return options;
}

void BM_FrameWith500Sprites(benchmark::State& state) {
  headless::Install(Unrecorded());
  chdir(GAME_DATA_DIR);
  Game game;
  game.Initialize();
  int image = game.LoadImage("trial/img/box/msg_box.png");
  for (int i = 0; i < 500; ++i) {
    auto* actor = new Drifter(&game);
    auto* sprite = new SpriteComponent(actor, i % 7);
    sprite->SetTexture(image);
  }
  for (auto _ : state) {
    ClearRenderTarget();
    game.PollInput();
    game.Update();
    game.Draw();
    PresentFrame();
  }
  game.DeleteAllActors();
}
BENCHMARK(BM_FrameWith500Sprites)->Unit(benchmark::kMicrosecond);

void BM_PreloadSampleTree(benchmark::State& state) {
  chdir(GAME_DATA_DIR);
  for (auto _ : state) {
    headless::Install(Unrecorded());
    Game game;
    game.Initialize();
    benchmark::DoNotOptimize(game.imageCache.size());
  }
}
BENCHMARK(BM_PreloadSampleTree)->Unit(benchmark::kMillisecond);

}  // namespace
