// The bundled story played headless from its packed archive draws exactly
// what it draws from the loose files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"
#include "tools/pack/archive_writer.h"
#include "tools/pack/folder_reader.h"

namespace {

namespace fs = std::filesystem;

// Bounds both the headless run, which closes after this many frames, and the scripted Enter
// presses.
constexpr int kFrames = 1500;

headless::Options ScriptedPlayer() {
  headless::Options options;
  options.closeAfterFrames = kFrames;
  // Enter every 40 frames (through the title's choice and every page), and
  // Down once at the story's own choice.
  for (int frame = 30; frame < kFrames; frame += 40) options.input.HoldKey(kKeyEnter, frame, frame + 5);
  // Enter presses fall on frames 30, 70, … 990, 1030, so Down is held between two of them.
  options.input.HoldKey(kKeyDown, 1000, 1005);
  return options;
}

// Installs the scripted backend, runs the game until it closes itself, and returns every frame
// recorded.
std::vector<headless::Frame> Play() {
  headless::Install(ScriptedPlayer());
  GameMain();
  return headless::Frames();
}

// Every coding appears in the archive.
EntryCoding CodingFor(const std::string& path) {
  // rfind(prefix, 0) == 0 is a prefix test; img/bg/ must be checked before img/, so img/bg/a.png
  // is Stored while img/item/0000.png is Huffman, and anything else, such as sound/se/x.ogg, is
  // Lz.
  if (path.rfind("script/", 0) == 0) return EntryCoding::LzHuffman;
  if (path.rfind("img/bg/", 0) == 0) return EntryCoding::Stored;
  if (path.rfind("img/", 0) == 0) return EntryCoding::Huffman;
  return EntryCoding::Lz;
}

// Returns the name of the first group of fields that differs, or "" when none does, so a failed
// assertion says what diverged; corners are compared up front but reported only after the image.
std::string Difference(const headless::DrawRecord& a, const headless::DrawRecord& b) {
  auto samePixels = [](const kit::Image& x, const kit::Image& y) {
    // Two images without a sheet match; one with a sheet and one without do not.
    if (!x.sheet || !y.sheet) return !x.sheet && !y.sheet;
    return x.sheet->width == y.sheet->width && x.sheet->height == y.sheet->height &&
           x.sheet->rgba == y.sheet->rgba && x.x == y.x && x.y == y.y && x.width == y.width &&
           x.height == y.height;
  };
  bool sameCorners = true;
  for (int i = 0; i < 4; ++i) {
    sameCorners = sameCorners && a.corners[i].x == b.corners[i].x && a.corners[i].y == b.corners[i].y;
  }
  if (a.kind != b.kind) return "kind";
  if (a.handle != b.handle) return "handle";
  if (a.x != b.x || a.y != b.y || a.x2 != b.x2 || a.y2 != b.y2) return "position";
  if (a.scale != b.scale || a.angle != b.angle) return "scale or angle";
  if (a.transparent != b.transparent || a.mirrorX != b.mirrorX || a.mirrorY != b.mirrorY ||
      a.integerCentre != b.integerCentre) {
    return "flags";
  }
  if (!samePixels(a.image, b.image)) return "image";
  if (!sameCorners) return "corners";
  if (a.radius != b.radius || a.segments != b.segments || a.colour != b.colour ||
      a.edgeColour != b.edgeColour || a.filled != b.filled || a.thickness != b.thickness) {
    return "shape";
  }
  if (a.text != b.text) return "text";
  if (a.state.blendMode != b.state.blendMode || a.state.blendParam != b.state.blendParam ||
      a.state.tintR != b.state.tintR || a.state.tintG != b.state.tintG ||
      a.state.tintB != b.state.tintB) {
    return "draw state";
  }
  return "";
}

TEST(PackedStoryTest, DrawsTheSameFromTheArchiveAsFromLooseFiles) {
  const fs::path data = fs::path(GAME_SOURCE_DIR) / "data";
  std::vector<headless::Frame> loose;
  {
    // Each run has its own tree, destroyed before the next starts; the loose run copies the story
    // folder and adds an empty save folder.
    testing_support::TempTree tree;
    fs::copy(data / "trial", fs::path(tree.root()) / "trial", fs::copy_options::recursive);
    tree.MakeDir("save");
    loose = Play();
  }
  std::vector<headless::Frame> packed;
  {
    testing_support::TempTree tree;
    std::string error;
    const std::optional<PackFolder> folder = ReadFolder((data / "trial").string(), CodingFor, &error);
    ASSERT_TRUE(folder) << error;
    PackOptions options;
    // Keyed with GAME_ARCHIVE_KEY so the packed run can open it.
    options.keyText = GAME_ARCHIVE_KEY;
    const PackResult archive = WriteArchive(*folder, options);
    ASSERT_EQ(archive.error, "");
    tree.Write("trial.dxa", std::string(archive.archive.begin(), archive.archive.end()));
    tree.MakeDir("save");
    // No loose trial folder exists, so every file the packed run reads comes from trial.dxa.
    ASSERT_FALSE(fs::exists(fs::path(tree.root()) / "trial"));
    packed = Play();
  }

  // Frames are compared in order: debug text, each draw field by field, then each sound's path and
  // handle; the asserts stop at the first frame that diverges.
  ASSERT_EQ(loose.size(), packed.size());
  size_t imageDraws = 0;
  for (size_t f = 0; f < loose.size(); ++f) {
    ASSERT_EQ(loose[f].debugText, packed[f].debugText) << "frame " << f;
    ASSERT_EQ(loose[f].draws.size(), packed[f].draws.size()) << "frame " << f;
    for (size_t d = 0; d < loose[f].draws.size(); ++d) {
      ASSERT_EQ(Difference(loose[f].draws[d], packed[f].draws[d]), "")
          << "frame " << f << ", draw " << d;
      // Image draws are counted for the final check that the story's pictures were shown.
      if (loose[f].draws[d].kind == headless::DrawKind::Image) ++imageDraws;
    }
    ASSERT_EQ(loose[f].sounds.size(), packed[f].sounds.size()) << "frame " << f;
    for (size_t s = 0; s < loose[f].sounds.size(); ++s) {
      EXPECT_EQ(loose[f].sounds[s].path, packed[f].sounds[s].path) << "frame " << f;
      EXPECT_EQ(loose[f].sounds[s].handle, packed[f].sounds[s].handle) << "frame " << f;
    }
  }
  // The run went through the story's pictures, not just an empty screen.
  EXPECT_GT(imageDraws, 1000u);
}

}  // namespace
