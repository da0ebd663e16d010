// Writes the sound target's seeds that the bundled sounds lack: tones whose
// comments give loop points, as music does, and tones longer than the second
// the loader decodes at once, so that the decode worker gets the rest (at
// 8 kHz, the lowest rate the kit plays, to stay a few kilobytes).
//   make_sound_seeds <corpus folder>   (tests/fuzz/corpus)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ogg_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sound_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path folder = fs::path(argv[1]) / "ogg_sound";
  fs::create_directories(folder);
  struct Seed {
    const char* name;
    int rate, channels, frames;
    std::vector<std::string> comments;
  };
  const Seed seeds[] = {
      {"loop_start_and_length.ogg", 22050, 1, 4410, {"LOOPSTART=1000", "LOOPLENGTH=2000"}},
      {"loop_start_only.ogg", 11025, 2, 2205, {"TITLE=lantern", "LOOPSTART=300"}},
      {"long_loop_in_rest.ogg", 8000, 1, 24000, {"LOOPSTART=12000", "LOOPLENGTH=8000"}},
      {"long_stereo.ogg", 8000, 2, 16000, {"TITLE=harbour"}},
  };
  for (const Seed& seed : seeds) {
    const std::string file = testing_support::EncodeOgg(
        testing_support::MakeTone(seed.frames, seed.rate, seed.channels), seed.rate,
        seed.channels, seed.comments);
    std::ofstream(folder / seed.name, std::ios::binary)
        .write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  return 0;
}
