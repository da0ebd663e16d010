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
#include "progress/save_scramble.h"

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

const fs::path kSource = GAME_SOURCE_DIR;

// A fresh folder for one run's game and frames; empty when none was made.
fs::path MakeOutFolder() {
  std::string folder = (fs::temp_directory_path() / "golden-frames-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return {};
  return folder;
}

// A game folder of its own under `out`: the bundled data tree and a saved
// button map, so the story starts without asking for the buttons.
fs::path MakeGameFolder(const fs::path& out) {
  const fs::path game = out / "game";
  fs::create_directories(game / "save");
  fs::create_directory_symlink(kSource / "data/trial", game / "trial");
  fs::copy_file(kSource / "tests/golden/CC.txt", game / "save/CC.txt");
  return game;
}

// Plays the game in `game` for `frames` frames with an input script of
// tests/golden and writes the frames named in `capture` into `out`.
void RunSnapshot(const fs::path& game, int frames, const std::string& capture,
                 const std::string& inputScript, const fs::path& out) {
  const std::string command = std::string(SNAPSHOT_TOOL) + " --data " + game.string() +
                              " --frames " + std::to_string(frames) + " --capture " + capture +
                              " --input " + (kSource / "tests/golden" / inputScript).string() +
                              " --out " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct GoldenCase {
  const char* golden;
  const char* frame;
};

void ExpectFramesMatchGoldens(const fs::path& out, const std::vector<GoldenCase>& cases) {
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    std::optional<kit::Pixels> expected = ReadPng(kSource / "tests/golden" / c.golden);
    std::optional<kit::Pixels> actual = ReadPng(out / c.frame);
    ASSERT_TRUE(expected && actual);
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    Difference d = Compare(*expected, *actual);
    EXPECT_LT(d.meanPerChannel, 1.5);
    EXPECT_LT(d.shareOfPixelsOff, 0.005);
  }
}

// One run from the title into the first fight: the fight is slow to reach on
// the software renderer, and ctest starts every test in a process of its own.
TEST(GoldenFrames, BundledStoryCrossFadeJumpAndFirstFight) {
  const fs::path out = MakeOutFolder();
  ASSERT_FALSE(out.empty());
  const fs::path game = MakeGameFolder(out);
  ASSERT_NO_FATAL_FAILURE(RunSnapshot(game, 1400, "181,630,1355,1400", "story_input.txt", out));

  const std::vector<GoldenCase> cases = {
      {"crossfade_0181.png", "frame_0181.png"},
      {"jump_0630.png", "frame_0630.png"},
      // The fighters face each other once the curtain is up.
      {"fight_facing_1355.png", "frame_1355.png"},
      // The player's tap of R lands: the slash over the enemy, her HP bar
      // shortened, her BG bar begun and the player's SP spent.
      {"fight_attack_1400.png", "frame_1400.png"},
  };
  ExpectFramesMatchGoldens(out, cases);
  fs::remove_all(out);
}

// The save the base camp is reached from, as the game writes it: its first
// slot holds the second round at the fourth chapter with gems to spend, so
// the rematch menu lists nine opponents.
std::string CampSave() {
  std::string text =
      "//14\x81\x46"
      "existence,hor,min,storyProgress,roundCnt,YMDT,gem,hp,mp,sp,atk,mgc,healingcnt,healingpow\n"
      "1,1,23,4,1,2025/03/07/21:05:09,120,2,1,1,0,0,1,0\n"
      "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n"
      "0,0,0,0,0,0000/00/00 00:00:00,0,0,0,0,0,0,0,0\n"
      "end\n";
  ScrambleSaveText(text);
  return text;
}

// The camp, reached by the title's continue, with each of its windows open:
// nothing of the camp's pictures lies over them. The host steps aside for
// the shop and the rematch menu; the save screen is drawn above her, and
// its notice of a save that could not be written stands inside it.
TEST(GoldenFrames, BaseCampWindowsAreDrawnWhole) {
  const fs::path out = MakeOutFolder();
  ASSERT_FALSE(out.empty());
  const fs::path game = MakeGameFolder(out);
  {
    std::ofstream save(game / "save/a", std::ios::binary);
    save << CampSave();
    ASSERT_TRUE(save.flush());
  }
  // Folders that are not the game's hold both names its writer may write
  // "save/a" through, so a save fails.
  for (const char* temporary : {"save/a.tmp", "save/a.tmp2"}) {
    fs::create_directories(game / temporary / "kept");
  }
  ASSERT_NO_FATAL_FAILURE(RunSnapshot(game, 1000, "640,820,950,1000", "camp_input.txt", out));

  const std::vector<GoldenCase> cases = {
      // A level of the first row bought (the host smiles at it), then the
      // cursor on the second row with a level chosen and its description.
      {"camp_shop_0640.png", "frame_0640.png"},
      // The second opponent chosen: the menu's own picture of her stands at
      // its lower right corner, under the texts.
      {"camp_rematch_0820.png", "frame_0820.png"},
      {"camp_save_0950.png", "frame_0950.png"},
      {"camp_save_failed_1000.png", "frame_1000.png"},
  };
  ExpectFramesMatchGoldens(out, cases);
  fs::remove_all(out);
}

}  // namespace
