// Frames of the bundled story, drawn by the snapshot tool on the software
// renderer, against pictures checked by eye and kept here. Small differences
// (a font hinting change, rounding in a filter) are tolerated; a moved,
// missing or wrongly blended picture is not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_codec.h"

namespace {

namespace fs = std::filesystem;

std::optional<kit::Pixels> ReadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return kit::DecodePng(bytes.data(), bytes.size());
}

struct Difference {
  double meanPerChannel = 0;
  double shareOfPixelsOff = 0;  // pixels with a channel off by more than 24
};

Difference Compare(const kit::Pixels& a, const kit::Pixels& b) {
  Difference d;
  long long total = 0;
  long long off = 0;
  const size_t pixels = a.rgba.size() / 4;
  for (size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int delta = std::abs(a.rgba[p * 4 + c] - b.rgba[p * 4 + c]);
      total += delta;
      worst = std::max(worst, delta);
    }
    if (worst > 24) ++off;
  }
  d.meanPerChannel = static_cast<double>(total) / (pixels * 3.0);
  d.shareOfPixelsOff = static_cast<double>(off) / pixels;
  return d;
}

// One run from the title into the first fight: the fight is slow to reach on
// the software renderer, and ctest starts every test in a process of its own.
TEST(GoldenFrames, BundledStoryCrossFadeJumpAndFirstFight) {
  const fs::path source = GAME_SOURCE_DIR;
  std::string folder = (fs::temp_directory_path() / "golden-frames-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const fs::path out = folder;
  // A game folder of its own: the bundled data tree and a saved button map,
  // so the story starts without asking for the buttons.
  const fs::path game = out / "game";
  fs::create_directories(game / "save");
  fs::create_directory_symlink(source / "data/trial", game / "trial");
  fs::copy_file(source / "tests/golden/CC.txt", game / "save/CC.txt");
  const std::string command = std::string(SNAPSHOT_TOOL) + " --data " + game.string() +
                              " --frames 1400 --capture 181,630,1355,1400 --input " +
                              (source / "tests/golden/story_input.txt").string() + " --out " +
                              out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const struct {
    const char* golden;
    const char* frame;
  } cases[] = {
      {"crossfade_0181.png", "frame_0181.png"},
      {"jump_0630.png", "frame_0630.png"},
      // The fighters face each other once the curtain is up.
      {"fight_facing_1355.png", "frame_1355.png"},
      // The player's tap of R lands: the slash over the enemy, her HP bar
      // shortened, her BG bar begun and the player's SP spent.
      {"fight_attack_1400.png", "frame_1400.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    std::optional<kit::Pixels> expected = ReadPng(source / "tests/golden" / c.golden);
    std::optional<kit::Pixels> actual = ReadPng(out / c.frame);
    ASSERT_TRUE(expected && actual);
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    Difference d = Compare(*expected, *actual);
    EXPECT_LT(d.meanPerChannel, 1.5);
    EXPECT_LT(d.shareOfPixelsOff, 0.005);
  }
  fs::remove_all(out);
}

}  // namespace
