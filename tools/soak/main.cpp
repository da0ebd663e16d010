// The bundled game played through again and again on the headless backend
// by the play-through test's player, for an hour of frames: resident memory
// and open descriptors at the start, every few play-throughs and at the end.
// Both must stay flat; growth is a leak.
//
//   soak [frames [loops between reports]]    (defaults: 216000, 1)
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/game_harness.h"
#include "tests/support/playthrough.h"

namespace {

constexpr int kFramesPerHour = 216000;
constexpr int kFrameLimitPerLoop = 30000;

// "VmRSS" of /proc/self/status, in kB; -1 when it cannot be read.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Entries of /proc/self/fd, less the one the listing itself holds open.
int OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int count = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count - 1;
}

void Report(const char* when, int loops, long frames) {
  std::printf("%-6s loops %4d frames %7ld  VmRSS %7ld kB  fds %3d\n", when, loops, frames,
              ResidentKb(), OpenDescriptors());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long totalFrames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : kFramesPerHour;
  const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;

  testing_support::GameHarness harness;
  testing_support::Playthrough player(harness, false);
  Report("start", 0, 0);
  long frames = 0;
  int loops = 0;
  while (frames < totalFrames) {
    if (!player.PlayOnce(kFrameLimitPerLoop)) {
      std::printf("loop %d did not reach the title again; last steps:\n", loops + 1);
      for (const std::string& step : player.trace) std::printf("  %s\n", step.c_str());
      return 1;
    }
    frames += player.frames;
    ++loops;
    if (loops % every == 0) Report("loop", loops, frames);
  }
  Report("end", loops, frames);
  return 0;
}
