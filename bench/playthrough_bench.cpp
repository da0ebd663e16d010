// The whole bundled game played through headless by the scripted player of
// the play-through test, twice: the first run loads everything, the second
// finds the caches warm. For each run, the game thread's CPU time per frame
// (median, 99th percentile and maximum as shares of a 60 Hz frame), the
// worst frame by wall time with the file calls it made, and every frame in
// which the game thread itself touched a file: opened, read, wrote, synced,
// renamed or removed one, through the kit or around it (the stalls a player
// would see), with its time, what it did and how long that took. The calls are caught at the C
// library (bench/file_call_counter.h); those of the kit's own threads, which
// cost the game thread nothing, are counted apart.
//
// Frames run back to back, not 60 a second, so the kit's threads have far
// less time than in play; a frame that waits for them shows in its wall
// time, which is reported beside the CPU time. With "--paced" each frame
// starts on its 1/60 s tick, as a display paces the game (about 80 s a run).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/file_call_counter.h"
#include "tests/support/game_harness.h"
#include "tests/support/playthrough.h"

namespace {

using bench_support::FileCall;
using bench_support::NotedFileCall;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kRuns = 2;
constexpr int kFrameLimit = 30000;
constexpr size_t kCallsShown = 4;
constexpr size_t kSlowestShown = 5;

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

// "3 open, 1 sync (0.123 ms)" for the calls [begin, end): how many of each
// kind, and the time the game thread spent inside them.
std::string Counts(const std::vector<NotedFileCall>& calls, size_t begin, size_t end) {
  int counts[bench_support::kFileCallKinds] = {};
  double ms = 0.0;
  for (size_t i = begin; i < end; ++i) {
    ++counts[static_cast<int>(calls[i].call)];
    ms += calls[i].ms;
  }
  std::string text;
  for (int kind = 0; kind < bench_support::kFileCallKinds; ++kind) {
    if (counts[kind] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(counts[kind]) + " " + FileCallName(static_cast<FileCall>(kind));
  }
  if (text.empty()) return "no file calls";
  char time[32];
  std::snprintf(time, sizeof time, " (%.3f ms)", ms);
  return text + time;
}

// The first calls of [begin, end) with their paths and times; all of them
// when `all`.
std::string Listed(const std::vector<NotedFileCall>& calls, size_t begin, size_t end, bool all) {
  std::string text;
  for (size_t i = begin; i < end && (all || i < begin + kCallsShown); ++i) {
    char time[32];
    std::snprintf(time, sizeof time, " %.3f ms;", calls[i].ms);
    text += std::string(" ") + FileCallName(calls[i].call) + " " + calls[i].path + time;
  }
  if (!all && end - begin > kCallsShown) text += " ...";
  return text;
}

// The calls of one frame: [begin, end) of the sorted calls.
std::pair<size_t, size_t> CallsOf(const std::vector<NotedFileCall>& calls, int frame) {
  const auto first = std::lower_bound(calls.begin(), calls.end(), frame,
                                      [](const NotedFileCall& c, int f) { return c.frame < f; });
  auto last = first;
  while (last != calls.end() && last->frame == frame) ++last;
  return {static_cast<size_t>(first - calls.begin()), static_cast<size_t>(last - calls.begin())};
}

void Report(int run, const FrameTimes& times, const std::vector<NotedFileCall>& calls,
            int otherThreadCalls) {
  std::vector<double> cpu = times.cpu;
  std::sort(cpu.begin(), cpu.end());
  const auto at = [&](double q) { return cpu[static_cast<size_t>(q * (cpu.size() - 1))]; };
  const auto worstWall = std::max_element(times.wall.begin(), times.wall.end());
  std::printf("run %d: %zu frames; game-thread CPU per frame: median %.4f ms (%.2f%% of 16.67 ms), "
              "p99 %.4f ms (%.2f%%), max %.4f ms (%.2f%%); max wall %.4f ms (%.2f%%)\n",
              run, cpu.size(), at(0.5), Share(at(0.5)), at(0.99), Share(at(0.99)), cpu.back(),
              Share(cpu.back()), *worstWall, Share(*worstWall));

  const int worst = static_cast<int>(worstWall - times.wall.begin());
  const auto [worstBegin, worstEnd] = CallsOf(calls, worst);
  std::printf("  worst frame by wall time: %d, wall %.3f ms, CPU %.3f ms: %s%s\n", worst,
              times.wall[worst], times.cpu[worst], Counts(calls, worstBegin, worstEnd).c_str(),
              Listed(calls, worstBegin, worstEnd, true).c_str());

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

  std::printf(
      "  frames whose game thread made file calls: frame, CPU, wall, calls, first of them\n");
  size_t i = 0;
  int frames = 0;
  size_t inFrames = 0;
  while (i < calls.size()) {
    const int frame = calls[i].frame;
    const size_t end = CallsOf(calls, frame).second;
    if (frame >= 0 && frame < static_cast<int>(times.cpu.size())) {
      std::printf("  %6d %8.3f ms (%6.2f%%) %8.3f ms  %s:%s\n", frame, times.cpu[frame],
                  Share(times.cpu[frame]), times.wall[frame], Counts(calls, i, end).c_str(),
                  Listed(calls, i, end, false).c_str());
      ++frames;
      inFrames += end - i;
    }
    i = end;
  }
  std::printf(
      "  the game thread made %zu file calls in %d frames (%s); the kit's threads made %d\n",
              inFrames, frames, Counts(calls, calls.size() - inFrames, calls.size()).c_str(),
              otherThreadCalls);
}

}  // namespace

int main(int argc, char** argv) {
  const bool paced = argc > 1 && std::string(argv[1]) == "--paced";
  testing_support::GameHarness harness;
  testing_support::Playthrough player(harness, false);
  int otherThreadCalls = 0;
  const std::vector<NotedFileCall> startUp =
      bench_support::TakeMainThreadFileCalls(&otherThreadCalls);
  std::printf("start-up: the game thread made %s; the kit's threads made %d\n",
              Counts(startUp, 0, startUp.size()).c_str(), otherThreadCalls);

  for (int run = 1; run <= kRuns; ++run) {
    FrameTimes times;
    bool finished = false;
    const auto firstTick = std::chrono::steady_clock::now();
    while (!finished && static_cast<int>(times.cpu.size()) < kFrameLimit) {
      if (paced) {
        std::this_thread::sleep_until(
            firstTick + std::chrono::duration<double, std::milli>(kBudgetMs * times.cpu.size()));
      }
      player.ChooseInput();
      bench_support::SetFileCallFrame(static_cast<int>(times.cpu.size()));
      const double cpuStart = ThreadCpuMs();
      const auto start = std::chrono::steady_clock::now();
      player.Step();
      const auto stop = std::chrono::steady_clock::now();
      times.cpu.push_back(ThreadCpuMs() - cpuStart);
      times.wall.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
      bench_support::SetFileCallFrame(-1);
      finished = player.Observe();
    }
    if (!finished) {
      std::printf("run %d did not reach the title again in %d frames\n", run, kFrameLimit);
      return 1;
    }
    std::vector<NotedFileCall> calls = bench_support::TakeMainThreadFileCalls(&otherThreadCalls);
    // Calls outside the frames (the player looking at the game) go first.
    std::stable_sort(calls.begin(), calls.end(),
                     [](const NotedFileCall& a, const NotedFileCall& b) {
                       return a.frame < b.frame;
                     });
    Report(run, times, calls, otherThreadCalls);
  }
  return 0;
}
