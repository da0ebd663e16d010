// The whole bundled game played through headless by the scripted player of
// the play-through test, twice: the first run loads everything, the second
// finds the caches warm. For each run, the frame time's median, 99th
// percentile and maximum as shares of a 60 Hz frame, and every frame that
// opened files of the data tree (the stalls a player would see), with its
// time and what it opened.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "tests/support/game_harness.h"
#include "tests/support/playthrough.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kRuns = 2;
constexpr int kFrameLimit = 30000;
constexpr size_t kPathsShown = 3;

struct FileOpen {
  int frame;
  std::string path;
};

// Passes every open on to the plain file access and notes it with the frame
// it happened in. Sounds decode on a worker thread, so the notes are locked.
class CountingAccess : public kit::FileAccess {
 public:
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      opens_.push_back({frame.load(), path});
    }
    return inner_->Open(path);
  }

  std::vector<FileOpen> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(opens_);
  }

  std::atomic<int> frame{-1};

 private:
  std::unique_ptr<kit::FileAccess> inner_ = kit::MakePlainFileAccess();
  std::mutex mutex_;
  std::vector<FileOpen> opens_;
};

double Share(double ms) { return 100.0 * ms / kBudgetMs; }

void Report(int run, std::vector<double> times, const std::vector<FileOpen>& opens) {
  const std::vector<double> byFrame = times;
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[static_cast<size_t>(q * (times.size() - 1))]; };
  std::printf("run %d: %zu frames; frame time median %.4f ms (%.2f%% of 16.67 ms), "
              "p99 %.4f ms (%.2f%%), max %.4f ms (%.2f%%)\n",
              run, times.size(), at(0.5), Share(at(0.5)), at(0.99), Share(at(0.99)),
              times.back(), Share(times.back()));

  std::printf("  frames that opened files: frame, time, opens, first paths\n");
  size_t i = 0;
  int framesWithOpens = 0;
  while (i < opens.size()) {
    const int frame = opens[i].frame;
    size_t end = i;
    while (end < opens.size() && opens[end].frame == frame) ++end;
    std::string paths;
    for (size_t k = i; k < end && k < i + kPathsShown; ++k) paths += " " + opens[k].path;
    if (end - i > kPathsShown) paths += " ...";
    const double ms = frame >= 0 && frame < static_cast<int>(byFrame.size()) ? byFrame[frame] : 0.0;
    std::printf("  %6d %8.3f ms (%6.2f%%) %3zu%s\n", frame, ms, Share(ms), end - i, paths.c_str());
    ++framesWithOpens;
    i = end;
  }
  std::printf("  %d frames opened %zu files\n", framesWithOpens, opens.size());
}

}  // namespace

int main() {
  testing_support::GameHarness harness;
  testing_support::Playthrough player(harness, false);
  // Installed after the start-up, which the kit's start resets; an access a
  // program installs stays in place.
  auto counting = std::make_unique<CountingAccess>();
  CountingAccess& access = *counting;
  kit::InstallFileAccess(std::move(counting));

  for (int run = 1; run <= kRuns; ++run) {
    std::vector<double> times;
    access.Take();
    bool finished = false;
    while (!finished && static_cast<int>(times.size()) < kFrameLimit) {
      player.ChooseInput();
      access.frame = static_cast<int>(times.size());
      const auto start = std::chrono::steady_clock::now();
      player.Step();
      const auto stop = std::chrono::steady_clock::now();
      access.frame = -1;
      times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      finished = player.Observe();
    }
    if (!finished) {
      std::printf("run %d did not reach the title again in %d frames\n", run, kFrameLimit);
      return 1;
    }
    std::vector<FileOpen> opens = access.Take();
    std::stable_sort(opens.begin(), opens.end(),
                     [](const FileOpen& a, const FileOpen& b) { return a.frame < b.frame; });
    Report(run, std::move(times), opens);
  }
  return 0;
}
