// The heaviest fight's frame: both fighters acting on scripted buttons, the
// 80 effects of the two pools running (topped up at the start of every
// frame, inside the measurement), the status panel. Timed frame by
// frame on the headless backend (the game's own work) and on the SDL
// backend's software renderer offscreen, each as a share of the 60 Hz frame
// budget at the median and the 99th percentile, beside the backend's empty
// frame (the floor) and as many plain sprites as the fight draws (the peer),
// drawn between the fight's frames so that a busy machine slows both alike.
// Heap allocations (at malloc, so SDL's count too) and data-file opens and
// reads are counted inside the fight frames: a fight frame should have none.
//
// FIGHT_BENCH_BACKTRACE=<n> prints where the first n counted allocations
// came from (names need -rdynamic, which this target links with).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench/heap_count.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "framework/actor.h"
#include "framework/virtual_buttons.h"
#include "platform/file_access.h"
#include "platform/headless/headless.h"
#include "platform/input_script.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#ifdef GAME_FIGHT_BENCH_SDL
#include "platform/sdl/sdl_backend.h"
#endif

// ---- Counting: heap and files, switched on only around measured frames ----

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gOpens{0};
std::atomic<long> gReads{0};

void SetCounting(bool on) {
  gCounting = on;
  heap_count::SetCounting(on);
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetUs = 1e6 / 60.0;

// Every stream the data tree hands out, with its reads counted.
class CountingStream : public kit::FileStream {
 public:
  explicit CountingStream(std::unique_ptr<kit::FileStream> inner) : inner_(std::move(inner)) {}
  size_t Read(void* buffer, size_t size) override {
    if (gCounting.load(std::memory_order_relaxed)) gReads.fetch_add(1);
    return inner_->Read(buffer, size);
  }
  int64_t Tell() const override { return inner_->Tell(); }
  int64_t Size() const override { return inner_->Size(); }
  bool Seek(int64_t offset, int origin) override { return inner_->Seek(offset, origin); }

 private:
  std::unique_ptr<kit::FileStream> inner_;
};

// The plain data folder (the kit's default here: the copy holds no
// archive), with its opens counted. Not a kit default, so the archive
// setting leaves it in place.
class CountingFileAccess : public kit::FileAccess {
 public:
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    if (gCounting.load(std::memory_order_relaxed)) gOpens.fetch_add(1);
    std::unique_ptr<kit::FileStream> stream = inner_->Open(path);
    if (!stream) return stream;
    return std::make_unique<CountingStream>(std::move(stream));
  }

 private:
  std::unique_ptr<kit::FileAccess> inner_ = kit::MakePlainFileAccess();
};

struct Counts {
  long allocations = 0, opens = 0, reads = 0;
  // Frames with at least one allocation, and the most in one frame.
  int allocatingFrames = 0;
  long mostInAFrame = 0;
};

Counts CountsNow() { return {heap_count::Counted(), gOpens.load(), gReads.load()}; }

// ---- The fight ----

// The bundled data, copied once per first script: the fight's goes straight
// to the first fight of the story (the enemy, its move script and status,
// the curtain, then play); the scene's waits with nothing on the screen,
// for the SDL backend's empty frame.
fs::path CopyOfData(const char* firstScript) {
  char name[] = "/tmp/fight_bench_XXXXXX";
  const fs::path root = mkdtemp(name);
  fs::copy(fs::path(GAME_DATA_DIR) / "trial", root / "trial", fs::copy_options::recursive);
  std::ofstream(root / "trial/script/firstreade.txt") << firstScript;
  return root;
}

struct DataCopies {
  fs::path fight = CopyOfData(
      "@@CreateGame:sub\n@@NewGame\n@@ChangeScript:trial/script/story_3.txt,battle\n@@leadEnd\n");
  fs::path scene = CopyOfData("@@waite:menu\n@@leadEnd\n");
  ~DataCopies() {
    std::error_code ignored;
    fs::remove_all(fight, ignored);
    fs::remove_all(scene, ignored);
  }
};

const DataCopies& Data() {
  static const DataCopies copies;
  return copies;
}

// The buttons the bench plays with, by key-map entry (assignment order).
struct MappedKey {
  int entry;
  int key;
};
constexpr MappedKey kR{9, kKeyQ}, kL{8, kKeyW}, kA{4, kKeyE}, kY{7, kKeyT};

// A player who never stops: every 128 frames a tap of R (an attack), a hold
// of R (a guard), a hold of L (a magic charge), a tap of A (a dodge), and
// every fourth round a tap of Y (a heal). Keys count from their fourth poll.
kit::InputScript BusyPlayer(int frames) {
  kit::InputScript input;
  for (int start = 1, round = 0; start < frames; start += 128, ++round) {
    input.HoldKey(kR.key, start, start + 6);
    input.HoldKey(kR.key, start + 16, start + 56);
    input.HoldKey(kL.key, start + 66, start + 106);
    input.HoldKey(kA.key, start + 112, start + 117);
    if (round % 4 == 3) input.HoldKey(kY.key, start + 120, start + 125);
  }
  return input;
}

// The kinds that only show something (hit flashes, guards, marks, power-ups):
// the pools are kept full of them, so that the fighters' own attacks, not
// the filling, decide the fight.
constexpr int kShowingKinds[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 21};
constexpr int kShowingKindCount = sizeof kShowingKinds / sizeof kShowingKinds[0];

// The ADV pool's texts: the showing kinds and the story's lantern over the
// screen, by script index as the story names them.
std::vector<std::string> AdvTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 30; ++i) {
    const int kind = kShowingKinds[i % kShowingKindCount];
    const bool lantern = i % 3 == 2;
    texts.push_back(std::string(lantern ? "lantern/" : kEffectKinds[kind].folder) + "," +
                    std::to_string(lantern ? 27 : kind) + "," + std::to_string(40 + 40 * (i % 15)) +
                    "," + std::to_string(150 + 200 * (i / 15)));
  }
  return texts;
}

double Micros(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// The game running the fight, frame by frame as the main loop runs it.
class Fight {
 public:
  // The backend is installed; from here the game starts and the fight is
  // played until it is in play.
  Fight() : advTexts_(AdvTexts()) {
    kit::InstallFileAccess(std::make_unique<CountingFileAccess>());
    game_ = std::make_unique<Game>();
    ok_ = game_->Initialize();
    if (!ok_) return;
    for (const MappedKey& key : {kR, kL, kA, kY}) game_->keyMap[key.entry] = key.key;
    SetRenderTarget(kBackBuffer);
    PresentFrame();
    for (int i = 0; i < kWarmUpLimit && !InPlay(); ++i) Frame();
    ok_ = InPlay();
    // A few seconds in, so that both fighters' machines and the pools have
    // settled into the fight's rhythm.
    for (int i = 0; ok_ && i < 192; ++i) {
      KeepGoing();
      Fill();
      Frame();
    }
  }
  ~Fight() {
    if (game_) game_->DeleteAllActors();
  }

  bool ok() const { return ok_; }
  Game& game() { return *game_; }

  // Both pools full again, the showing kinds in turn between the fighters
  // and the story side's effects, but for two battle slots: the fighters'
  // attacks and the hits they land start there in the frame. In a pool with
  // no free slot they would take slot 0 and cut each other off, and a
  // fighter whose effect is cut waits for it for ever.
  void Fill() {
    SubGame* battle = Battle();
    while (FreeSlots(battle->effects.effectPool) > kFighterRoom) {
      const bool byPlayer = nextKind_ % 2 == 0;
      battle->CreateEffect(byPlayer ? "player" : "enemy", byPlayer ? "enemy" : "player",
                           kShowingKinds[nextKind_ % kShowingKindCount]);
      ++nextKind_;
    }
    for (int free = battle->FindFreeAdvEffect(); free >= 0; free = battle->FindFreeAdvEffect()) {
      battle->SpawnAdvEffect(advTexts_[free].c_str());
    }
  }

  // The effects of both pools running now.
  int Running() {
    SubGame* battle = Battle();
    return 80 - FreeSlots(battle->effects.effectPool) - FreeSlots(battle->effects.advEffectPool);
  }

  // One frame as the main loop runs it. Returns its time in microseconds,
  // and the time of its draw submission in `drawUs`.
  double Frame(double* drawUs = nullptr) {
    const Clock::time_point began = Clock::now();
    PumpMessages();
    ClearRenderTarget();
    game_->PollInput();
    game_->Update();
    const Clock::time_point drawn = Clock::now();
    game_->Draw();
    if (drawUs) *drawUs = Micros(drawn, Clock::now());
    PresentFrame();
    return Micros(began, Clock::now());
  }

  // Outside the measured frames: the fight must not end, so fighters low on
  // HP, SP or MP get them back and the judge forgets a fall.
  void KeepGoing() {
    SubGame* battle = Battle();
    for (UnitChara* fighter : {static_cast<UnitChara*>(battle->player.get()),
                               static_cast<UnitChara*>(battle->enemy.get())}) {
      if (!fighter) continue;
      for (const auto& [now, max] : {std::pair{"NowHP", "MaxHP"}, {"NowSP", "MaxSP"},
                                     {"NowMP", "MaxMP"}}) {
        if (fighter->GetFloat(now) < 0.3f * fighter->GetFloat(max)) {
          fighter->SetFloat(now, fighter->GetFloat(max));
        }
      }
      fighter->SetInt("Dead", 0);
    }
    battle->SetFloat("GameJudgeCnt", 0.0f);
  }

 private:
  static constexpr int kWarmUpLimit = 600;
  static constexpr int kFighterRoom = 2;

  template <typename Pool>
  static int FreeSlots(const Pool& pool) {
    int free = 0;
    for (const auto& slot : pool) free += slot.get() && !slot.get()->visible;
    return free;
  }

  SubGame* Battle() {
    for (Actor* actor : game_->actors()) {
      if (auto* found = dynamic_cast<SubGame*>(actor); found && found->alive()) return found;
    }
    return nullptr;
  }
  bool InPlay() {
    const SubGame* battle = Battle();
    return battle && battle->player.get() && battle->enemy.get() &&
           battle->GetInt("GameState") == kGamePlay;
  }

  std::vector<std::string> advTexts_;
  std::unique_ptr<Game> game_;
  bool ok_ = false;
  int nextKind_ = 0;
};

constexpr int kMeasuredFrames = 3000;
constexpr int kFightFrames = 600 + 192 + kMeasuredFrames + 64;

// ---- Figures ----

struct Spread {
  double median = 0, p99 = 0, max = 0;
};

Spread SpreadOf(std::vector<double> times) {
  if (times.empty()) return {};
  std::sort(times.begin(), times.end());
  auto at = [&](double share) {
    return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
  };
  return {at(0.5), at(0.99), times.back()};
}

// Runs one frame per iteration; `frame` returns its time in microseconds,
// by which the iteration is timed. The frames' times, in order.
template <typename RunFrame>
std::vector<double> TimeFrames(benchmark::State& state, RunFrame frame) {
  std::vector<double> times;
  times.reserve(kMeasuredFrames);
  for (auto _ : state) {
    const double us = frame();
    times.push_back(us);
    state.SetIterationTime(us / 1e6);
  }
  return times;
}

// Per backend: the fight, its draw submission, the floor and the peer.
std::map<std::string, Spread> gFigures;
std::map<std::string, Counts> gCounted;
std::map<std::string, int> gDrawCounts;

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& times) {
  const Spread spread = SpreadOf(times);
  gFigures[name] = spread;
  state.counters["median_us"] = spread.median;
  state.counters["p99_us"] = spread.p99;
  state.counters["median_pct"] = 100 * spread.median / kBudgetUs;
  state.counters["p99_pct"] = 100 * spread.p99 / kBudgetUs;
  state.counters["max_us"] = spread.max;
}

void ReportCounts(benchmark::State& state, const std::string& name, const Counts& before,
                  const std::vector<long>& allocationsByFrame) {
  const Counts after = CountsNow();
  Counts counted{after.allocations - before.allocations, after.opens - before.opens,
                 after.reads - before.reads};
  for (long allocations : allocationsByFrame) {
    counted.allocatingFrames += allocations > 0;
    counted.mostInAFrame = std::max(counted.mostInAFrame, allocations);
  }
  gCounted[name] = counted;
  const int frames = static_cast<int>(allocationsByFrame.size());
  state.counters["allocs_per_frame"] = static_cast<double>(counted.allocations) / frames;
  state.counters["opens_per_frame"] = static_cast<double>(counted.opens) / frames;
  state.counters["reads_per_frame"] = static_cast<double>(counted.reads) / frames;
}

// The peer: `count` plain sprites, each one of the fight's effect pictures,
// unscaled and unturned, drawn the way a sprite draws itself, over a cleared
// screen. Nothing is presented, so the fight's clock and scripted buttons go
// on as if these frames were not there.
class PlainSprites {
 public:
  explicit PlainSprites(int count)
      : image_(LoadImageFile("trial/img/effect/attack/slash0.png", 0)), count_(count) {}
  ~PlainSprites() { ReleaseHandle(image_); }
  PlainSprites(const PlainSprites&) = delete;
  PlainSprites& operator=(const PlainSprites&) = delete;

  bool ok() const { return image_ != -1; }

  // A fight frame ends in the plain blend and tint; these set them anyway.
  double Frame() {
    const Clock::time_point began = Clock::now();
    PumpMessages();
    ClearRenderTarget();
    SetBlendMode(kBlendNone, 0);
    SetTintColor(255, 255, 255);
    for (int i = 0; i < count_; ++i) {
      DrawImageRotatedF(static_cast<float>(40 + i * 7 % 560), static_cast<float>(40 + i * 13 % 400),
                        1.0, 0.0, image_, 1, 0, 0);
    }
    return Micros(began, Clock::now());
  }

 private:
  int image_;
  int count_;
};

// The fight, measured: the pools topped up and the frame run, timed and
// counted, then the peer's frame, timed; keeping the fighters up happens
// between frames, uncounted.
void MeasureFight(benchmark::State& state, const std::string& backend, int peerDraws) {
  chdir(Data().fight.c_str());
  Fight fight;
  if (!fight.ok()) {
    state.SkipWithError("the fight did not start");
    return;
  }
  PlainSprites peer(peerDraws);
  if (!peer.ok()) {
    state.SkipWithError("the peer's picture did not load");
    return;
  }
  gDrawCounts[backend] = peerDraws;
  state.counters["draws"] = peerDraws;
  std::vector<double> draws, peerFrames;
  draws.reserve(kMeasuredFrames);
  peerFrames.reserve(kMeasuredFrames);
  std::vector<long> allocationsByFrame;
  allocationsByFrame.reserve(kMeasuredFrames);
  const Counts before = CountsNow();
  double runningAtStart = 0, runningAtEnd = 0;
  const std::vector<double> frames = TimeFrames(state, [&] {
    fight.KeepGoing();
    double drawUs = 0;
    const long allocationsBefore = heap_count::Counted();
    SetCounting(true);
    const Clock::time_point began = Clock::now();
    fight.Fill();
    const double fillUs = Micros(began, Clock::now());
    SetCounting(false);
    runningAtStart += fight.Running();
    SetCounting(true);
    const double frameUs = fillUs + fight.Frame(&drawUs);
    SetCounting(false);
    runningAtEnd += fight.Running();
    draws.push_back(drawUs);
    allocationsByFrame.push_back(heap_count::Counted() - allocationsBefore);
    peerFrames.push_back(peer.Frame());
    return frameUs;
  });
  ReportCounts(state, backend + " fight", before, allocationsByFrame);
  Report(state, backend + " fight", frames);
  gFigures[backend + " same draws as sprites"] = SpreadOf(peerFrames);
  state.counters["sprites_median_us"] = gFigures[backend + " same draws as sprites"].median;
  gFigures[backend + " draw submission"] = SpreadOf(draws);
  state.counters["draw_median_us"] = gFigures[backend + " draw submission"].median;
  state.counters["draw_p99_us"] = gFigures[backend + " draw submission"].p99;
  // Of the 80: before the frame, and after it (effects end and start in it).
  state.counters["effects_at_start"] = runningAtStart / kMeasuredFrames;
  state.counters["effects_at_end"] = runningAtEnd / kMeasuredFrames;
}

// The floor: the backend's frame with nothing in it (pump, clear, present).
void MeasureEmpty(benchmark::State& state, const std::string& backend) {
  const std::vector<double> frames = TimeFrames(state, [] {
    const Clock::time_point began = Clock::now();
    PumpMessages();
    ClearRenderTarget();
    PresentFrame();
    return Micros(began, Clock::now());
  });
  Report(state, backend + " empty frame", frames);
}

headless::Options HeadlessFight(bool record) {
  headless::Options options;
  options.recordFrames = record;
  options.input = BusyPlayer(kFightFrames);
  return options;
}

// What one fight frame draws, from a short recorded run of the same fight.
int FightDrawCount() {
  static const int count = [] {
    headless::Install(HeadlessFight(true));
    chdir(Data().fight.c_str());
    Fight fight;
    if (!fight.ok()) return 0;
    fight.Fill();
    fight.Frame();
    const auto& frames = headless::Frames();
    return static_cast<int>(frames[frames.size() - 2].draws.size());
  }();
  return count;
}

void BM_HeadlessFightFrame(benchmark::State& state) {
  const int draws = FightDrawCount();
  headless::Install(HeadlessFight(false));
  MeasureFight(state, "headless", draws);
}

void BM_HeadlessEmptyFrame(benchmark::State& state) {
  headless::Install(HeadlessFight(false));
  MeasureEmpty(state, "headless");
}

#ifdef GAME_FIGHT_BENCH_SDL
sdl::Options SdlFight() {
  sdl::Options options;
  options.offscreen = true;
  options.fixedClock = true;
  options.input = BusyPlayer(kFightFrames);
  return options;
}

void BM_SdlFightFrame(benchmark::State& state) {
  const int draws = FightDrawCount();
  kit::InstallBackend(sdl::MakeBackend(SdlFight()));
  MeasureFight(state, "sdl", draws);
  StopKit();
}

void BM_SdlEmptyFrame(benchmark::State& state) {
  kit::InstallBackend(sdl::MakeBackend(SdlFight()));
  chdir(Data().scene.c_str());
  Game game;  // starts the kit on the backend
  if (!game.Initialize()) {
    state.SkipWithError("the game did not start");
    return;
  }
  MeasureEmpty(state, "sdl");
  game.DeleteAllActors();
  StopKit();
}
#endif

void Register(const char* name, void (*run)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, run)
      ->Iterations(kMeasuredFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

void PrintSummary() {
  std::printf("\nOne fight frame against the %.2f ms frame budget (%d frames each):\n",
              kBudgetUs / 1000, kMeasuredFrames);
  std::printf("%-32s %10s %10s %10s %9s %9s\n", "", "median us", "p99 us", "max us", "median %",
              "p99 %");
  for (const auto& [name, spread] : gFigures) {
    std::printf("%-32s %10.1f %10.1f %10.1f %8.2f%% %8.2f%%\n", name.c_str(), spread.median,
                spread.p99, spread.max, 100 * spread.median / kBudgetUs,
                100 * spread.p99 / kBudgetUs);
  }
  for (const char* backend : {"headless", "sdl"}) {
    const std::string b = backend;
    if (!gFigures.count(b + " fight")) continue;
    const Spread fight = gFigures[b + " fight"];
    std::printf("%s: fight median / empty frame %.1fx, / %d plain sprites %.2fx\n",
                b == "sdl" ? "sdl (software renderer)" : backend,
                fight.median / std::max(gFigures[b + " empty frame"].median, 1e-3),
                gDrawCounts[b],
                fight.median / std::max(gFigures[b + " same draws as sprites"].median, 1e-3));
  }
  for (const auto& [name, counted] : gCounted) {
    std::printf("%s: %.2f allocations a frame (%ld at malloc in %d frames; %d frames allocate, "
                "at most %ld), %ld file opens, %ld file reads\n",
                name.c_str(), static_cast<double>(counted.allocations) / kMeasuredFrames,
                counted.allocations, kMeasuredFrames, counted.allocatingFrames,
                counted.mostInAFrame, counted.opens, counted.reads);
  }
  std::printf("target: median under 3%%, p99 under 6%%, no allocation or file read; on the "
              "software renderer at most 1.5x the plain sprites\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* traces = std::getenv("FIGHT_BENCH_BACKTRACE")) {
    heap_count::TraceFirst(std::atoi(traces));
  }
  benchmark::Initialize(&argc, argv);
  Register("BM_HeadlessFightFrame", BM_HeadlessFightFrame);
  Register("BM_HeadlessEmptyFrame", BM_HeadlessEmptyFrame);
#ifdef GAME_FIGHT_BENCH_SDL
  Register("BM_SdlFightFrame", BM_SdlFightFrame);
  Register("BM_SdlEmptyFrame", BM_SdlEmptyFrame);
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
