// The bundled game played on the headless backend with real decoding and
// scripted keys, from the title through the prologue into the first fight
// and a few hundred frames of it: after the preload no picture or sound is
// decoded and no file is opened on the game thread (the scripts name them,
// the battle names what it reads, and the kit decodes and reads them ahead),
// and every frame draws, sounds and prints exactly what the recording kept
// in tests/platform/recordings holds. GAME_WRITE_RECORDING=<file> writes the
// recording of this run instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/sub_game.h"
#include "platform/headless/headless.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "story/script_object.h"
#include "tests/support/game_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 1900;
// Frames played once the fight has started.
constexpr int kFightFrames = 400;

// Enter every 40 frames through the title and every page; Down between them
// once the title is passed, so the story's choice takes its second item (the
// branch with the wide picture).
headless::Options ScriptedPlayer() {
  headless::Options options;
  options.closeAfterFrames = kFrames;
  for (int frame = 30; frame < kFrames; frame += 40) options.input.HoldKey(kKeyEnter, frame, frame + 5);
  for (int frame = 210; frame < kFrames; frame += 40) options.input.HoldKey(kKeyDown, frame, frame + 5);
  return options;
}

class Digest {
 public:
  template <typename T>
  void Add(const T& value) {
    Bytes(&value, sizeof value);
  }
  void Add(const std::string& text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  void Bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The pixels of each sheet, hashed once.
uint64_t SheetHash(const kit::Pixels* sheet) {
  static std::map<const kit::Pixels*, uint64_t> known;
  if (sheet == nullptr) return 0;
  auto found = known.find(sheet);
  if (found != known.end()) return found->second;
  Digest digest;
  digest.Add(sheet->width);
  digest.Add(sheet->height);
  digest.Bytes(sheet->rgba.data(), sheet->rgba.size());
  return known[sheet] = digest.value();
}

// Everything a frame shows or plays; backend tokens left out.
uint64_t FrameHash(const headless::Frame& frame) {
  Digest digest;
  for (const headless::DrawRecord& d : frame.draws) {
    digest.Add(static_cast<int>(d.kind));
    digest.Add(d.handle);
    for (float value : {d.x, d.y, d.x2, d.y2, d.radius, d.thickness}) digest.Add(value);
    digest.Add(d.scale);
    digest.Add(d.angle);
    for (bool flag : {d.transparent, d.mirrorX, d.mirrorY, d.integerCentre, d.filled}) digest.Add(flag);
    digest.Add(SheetHash(d.image.sheet.get()));
    for (int value : {d.image.x, d.image.y, d.image.width, d.image.height, d.segments}) digest.Add(value);
    for (const kit::Point& corner : d.corners) {
      digest.Add(corner.x);
      digest.Add(corner.y);
    }
    digest.Add(d.colour);
    digest.Add(d.edgeColour);
    digest.Add(d.text);
    for (int value : {d.state.blendMode, d.state.blendParam, d.state.tintR, d.state.tintG, d.state.tintB}) {
      digest.Add(value);
    }
  }
  for (const kit::SoundCall& s : frame.sounds) {
    for (int value : {static_cast<int>(s.op), s.handle, s.playBuffers, s.playType, s.fromTop, s.volume}) {
      digest.Add(value);
    }
    digest.Add(s.path);
  }
  digest.Add(frame.debugText);
  digest.Add(frame.cleared);
  return digest.value();
}

std::vector<std::string> Recording(const std::vector<headless::Frame>& frames) {
  std::vector<std::string> lines;
  for (size_t f = 0; f < frames.size(); ++f) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu %016llx", f,
                  static_cast<unsigned long long>(FrameHash(frames[f])));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

kit::LoadCounts Counts() { return kit::State().loader->counts(); }

int GameState(testing_support::GameHarness& harness) {
  const SubGame* battle = harness.game().subGame.get();
  return battle ? battle->GetInt("GameState") : -1;
}

TEST(PlayThroughTest, NothingIsReadOnTheGameThreadAfterThePreloadAndEveryFrameIsAsRecorded) {
  const fs::path source = GAME_SOURCE_DIR;
  testing_support::GameHarness harness;
  harness.UseBundledData();

  harness.Start(ScriptedPlayer());
  // The fight draws random numbers: a fixed seed makes its frames repeat.
  RandomEngine().seed(16);
  const kit::LoadCounts afterPreload = Counts();
  const int openedAfterPreload = kit::State().filesOpened;
  // The prologue, up to the frame that hands over to the first fight.
  auto handsOverNext = [&harness] {
    return std::strcmp(harness.game().story->script().lines[harness.line()], "@@CreateGame:sub") == 0;
  };
  for (int frame = 0; frame < kFrames && !handsOverNext(); ++frame) harness.Step();
  ASSERT_TRUE(handsOverNext());
  const kit::LoadCounts afterPlay = Counts();
  EXPECT_EQ(afterPlay.onCaller, afterPreload.onCaller);
  // The scripts the story changes to were read ahead too.
  EXPECT_EQ(kit::State().filesOpened, openedAfterPreload);
  // The pictures outside the preload list came from the loader threads.
  EXPECT_GE(afterPlay.ahead - afterPreload.ahead, 2);

  // The battle is built, the chapter's script and its enemy read, and the
  // fight played: its sheets, effect scripts and files were all named ahead.
  for (int frame = 0; frame < kFrames && GameState(harness) != 1; ++frame) harness.Step();
  ASSERT_EQ(GameState(harness), 1);
  harness.Step(kFightFrames);
  EXPECT_EQ(GameState(harness), 1);  // still fighting
  EXPECT_EQ(Counts().onCaller, afterPreload.onCaller);
  EXPECT_EQ(kit::State().filesOpened, openedAfterPreload);

  const std::vector<std::string> recording = Recording(headless::Frames());
  const fs::path kept = source / "tests" / "platform" / "recordings" / "bundled_story.txt";
  if (const char* out = std::getenv("GAME_WRITE_RECORDING")) {
    std::ofstream file(out);
    for (const std::string& line : recording) file << line << "\n";
    return;
  }
  const std::vector<std::string> expected = ReadLines(kept);
  ASSERT_EQ(recording.size(), expected.size());
  for (size_t f = 0; f < recording.size(); ++f) {
    ASSERT_EQ(recording[f], expected[f]) << "first frame that differs";
  }
}

}  // namespace
