// The whole bundled game played through headless by the scripted player of
// the play-through test, twice: the first run loads everything, the second
// finds the caches warm. For each run, the game thread's CPU time per frame
// (median, 99th percentile and maximum as shares of a 60 Hz frame), and
// every frame in which the game thread itself opened files of the data tree
// (the stalls a player would see), with its time and what it opened. Files
// the loader threads open ahead are counted apart: they cost the game
// thread nothing.
//
// Frames run back to back, not 60 a second, so the loader threads have far
// less time than in play; a frame that waits for them shows in its wall
// time, which is reported beside the CPU time. With "--paced" each frame
// starts on its 1/60 s tick, as a display paces the game (about 80 s a run).
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_access.h"
#include "tests/support/game_harness.h"
#include "tests/support/playthrough.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kRuns = 2;
constexpr int kFrameLimit = 30000;
constexpr size_t kPathsShown = 3;
constexpr size_t kSlowestShown = 5;

struct FileOpen {
  int frame;
  std::string path;
};

// Passes every open on to the plain file access and notes those of the
// game thread with the frame they happened in; the loader threads' opens
// are only counted. Loader threads open files at any time, so the notes
// are locked.
class CountingAccess : public kit::FileAccess {
 public:
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (std::this_thread::get_id() == gameThread_) {
        opens_.push_back({frame.load(), path});
      } else {
        ++aheadOpens_;
      }
    }
    return inner_->Open(path);
  }

  std::vector<FileOpen> Take(int* aheadOpens) {
    std::lock_guard<std::mutex> lock(mutex_);
    *aheadOpens = aheadOpens_;
    aheadOpens_ = 0;
    return std::move(opens_);
  }

  std::atomic<int> frame{-1};

 private:
  const std::thread::id gameThread_ = std::this_thread::get_id();
  std::unique_ptr<kit::FileAccess> inner_ = kit::MakePlainFileAccess();
  std::mutex mutex_;
  std::vector<FileOpen> opens_;
  int aheadOpens_ = 0;
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Share(double ms) { return 100.0 * ms / kBudgetMs; }

struct FrameTimes {
  std::vector<double> cpu;
  std::vector<double> wall;
};

void Report(int run, const FrameTimes& times, const std::vector<FileOpen>& opens,
            int aheadOpens) {
  std::vector<double> cpu = times.cpu;
  std::sort(cpu.begin(), cpu.end());
  const auto at = [&](double q) { return cpu[static_cast<size_t>(q * (cpu.size() - 1))]; };
  std::printf("run %d: %zu frames; game-thread CPU per frame: median %.4f ms (%.2f%% of 16.67 ms), "
              "p99 %.4f ms (%.2f%%), max %.4f ms (%.2f%%); max wall %.4f ms (%.2f%%)\n",
              run, cpu.size(), at(0.5), Share(at(0.5)), at(0.99), Share(at(0.99)), cpu.back(),
              Share(cpu.back()), *std::max_element(times.wall.begin(), times.wall.end()),
              Share(*std::max_element(times.wall.begin(), times.wall.end())));

  std::vector<int> slowest(times.cpu.size());
  for (size_t frame = 0; frame < slowest.size(); ++frame) slowest[frame] = static_cast<int>(frame);
  const size_t shown = std::min<size_t>(kSlowestShown, slowest.size());
  std::partial_sort(slowest.begin(), slowest.begin() + shown, slowest.end(),
                    [&](int a, int b) { return times.cpu[a] > times.cpu[b]; });
  std::printf("  slowest frames (CPU, wall):");
  for (size_t i = 0; i < shown; ++i) {
    std::printf(" %d (%.3f, %.3f ms)", slowest[i], times.cpu[slowest[i]], times.wall[slowest[i]]);
  }
  std::printf("\n");

  std::printf("  frames whose game thread opened files: frame, CPU, wall, opens, first paths\n");
  size_t i = 0;
  int framesWithOpens = 0;
  while (i < opens.size()) {
    const int frame = opens[i].frame;
    size_t end = i;
    while (end < opens.size() && opens[end].frame == frame) ++end;
    std::string paths;
    for (size_t k = i; k < end && k < i + kPathsShown; ++k) paths += " " + opens[k].path;
    if (end - i > kPathsShown) paths += " ...";
    const bool inFrame = frame >= 0 && frame < static_cast<int>(times.cpu.size());
    const double cpuMs = inFrame ? times.cpu[frame] : 0.0;
    const double wallMs = inFrame ? times.wall[frame] : 0.0;
    std::printf("  %6d %8.3f ms (%6.2f%%) %8.3f ms %3zu%s\n", frame, cpuMs, Share(cpuMs), wallMs,
                end - i, paths.c_str());
    ++framesWithOpens;
    i = end;
  }
  std::printf("  %d frames opened %zu files on the game thread; the loader threads opened %d\n",
              framesWithOpens, opens.size(), aheadOpens);
}

}  // namespace

int main(int argc, char** argv) {
  const bool paced = argc > 1 && std::string(argv[1]) == "--paced";
  testing_support::GameHarness harness;
  // Installed before the start-up so the preload and every read ahead go
  // through it too; an access a program installs stays in place.
  auto counting = std::make_unique<CountingAccess>();
  CountingAccess& access = *counting;
  kit::InstallFileAccess(std::move(counting));
  testing_support::Playthrough player(harness, false);

  for (int run = 1; run <= kRuns; ++run) {
    FrameTimes times;
    int aheadOpens = 0;
    access.Take(&aheadOpens);
    bool finished = false;
    const auto firstTick = std::chrono::steady_clock::now();
    while (!finished && static_cast<int>(times.cpu.size()) < kFrameLimit) {
      if (paced) {
        std::this_thread::sleep_until(
            firstTick + std::chrono::duration<double, std::milli>(kBudgetMs * times.cpu.size()));
      }
      player.ChooseInput();
      access.frame = static_cast<int>(times.cpu.size());
      const double cpuStart = ThreadCpuMs();
      const auto start = std::chrono::steady_clock::now();
      player.Step();
      const auto stop = std::chrono::steady_clock::now();
      times.cpu.push_back(ThreadCpuMs() - cpuStart);
      times.wall.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      access.frame = -1;
      finished = player.Observe();
    }
    if (!finished) {
      std::printf("run %d did not reach the title again in %d frames\n", run, kFrameLimit);
      return 1;
    }
    std::vector<FileOpen> opens = access.Take(&aheadOpens);
    std::stable_sort(opens.begin(), opens.end(),
                     [](const FileOpen& a, const FileOpen& b) { return a.frame < b.frame; });
    Report(run, times, opens, aheadOpens);
  }
  return 0;
}
