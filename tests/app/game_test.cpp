/*
 * Runs Game::Initialize on the headless backend inside a temporary tree and checks the window,
 * fonts and settings it sets up, the image preload driven by trial/img_list.txt, the messages for
 * missing lists and failed loads, and LoadImage's cache. The fixture writes only an empty sound
 * list and a first script holding just @@leadEnd, and leaves the image list absent unless a test
 * writes one. Tests read messages through DebugText, which presents a frame first.
 */
#include "app/game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <ostream>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is installed before any Game exists, because Initialize opens its window and
    // fonts through it.
    headless::Install();
    // The image list is not written here, so a test that needs no list still gets the "cannot
    // open" message for it.
    tree.Write("trial/sound_list.txt", "");
    tree.Write("trial/script/firstreade.txt", "@@leadEnd\n");
  }

  // The debug text as it stands now.
  static std::string DebugText() {
    // The present records a frame, and the text is then read from the entry before the last one in
    // headless::Frames().
    PresentFrame();
    return headless::Frames()[headless::Frames().size() - 2].debugText;
  }

  testing_support::TempTree tree;
};

TEST_F(GameTest, InitializeSetsUpWindowFontsAndSettings) {
  Game game;
  ASSERT_TRUE(game.Initialize());
  const headless::Events& events = headless::Lifecycle();
  EXPECT_TRUE(events.started);
  EXPECT_EQ(events.screen.width, 1280);
  EXPECT_EQ(events.screen.height, 720);
  EXPECT_EQ(events.screen.title, "amberLanternMist");
  EXPECT_EQ(events.screen.clearR, 20);
  EXPECT_EQ(font19Size, 19);
  EXPECT_EQ(font28Size, 28);
  EXPECT_EQ(GetFontPixelSize(font72), 72);
  EXPECT_EQ(*game.IntSetting("MainState"), 0);
  for (const char* name : {"MasterVolume", "BGMVolume", "SEVolume"}) {
    EXPECT_EQ(*game.FloatSetting(name), 1.0f) << name;
  }
  // An unknown setting name gives nullptr rather than a default value.
  EXPECT_EQ(game.IntSetting("Absent"), nullptr);
  // The overlay made by the constructor is the first actor.
  ASSERT_FALSE(game.actors().empty());
  // Both sides are cast to void* so the actor entry and the overlay can be compared as addresses,
  // whatever their declared types.
  EXPECT_EQ(static_cast<void*>(game.actors().front()), static_cast<void*>(game.memoryOverlay.get()));
}

// name labels the case in test names and output, list is the whole text of img_list.txt, and
// loaded holds the expected cache keys in iteration order.
struct PreloadCase {
  const char* name;
  const char* list;
  std::vector<std::string> loaded;
};

void PrintTo(const PreloadCase& c, std::ostream* out) { *out << c.name; }

class PreloadTest : public GameTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(PreloadTest, LoadsTheListedImagesUpToAnEmptyLineOrTheEnd) {
  tree.WritePng("trial/img/a.png", 2, 2);
  tree.WritePng("trial/img/b.png", 2, 2);
  tree.WritePng("trial/img/c.png", 2, 2);
  tree.Write("trial/img_list.txt", GetParam().list);
  Game game;
  ASSERT_TRUE(game.Initialize());
  std::vector<std::string> loaded;
  // The collected keys are compared as a whole vector, so the cache's iteration order must match
  // each case's expected order.
  for (const auto& [path, handle] : game.imageCache) {
    EXPECT_NE(handle, -1) << path;
    loaded.push_back(path);
  }
  EXPECT_EQ(loaded, GetParam().loaded);
  EXPECT_EQ(DebugText(), "");
}

// EndsAtEof shows that "\r" is stripped and that a last line without a newline still loads;
// CaseOfDiskIgnored keeps the key as written yet finds c.png on disk.
INSTANTIATE_TEST_SUITE_P(
    Lists, PreloadTest,
    ::testing::Values(
        PreloadCase{"EndsAtEof", "trial/img/a.png\r\ntrial/img/b.png",
                    {"trial/img/a.png", "trial/img/b.png"}},
        PreloadCase{"StopsAtEmptyLine", "trial/img/a.png\n\ntrial/img/b.png\n", {"trial/img/a.png"}},
        PreloadCase{"BlankFirstLine", "\ntrial/img/a.png\n", {}},
        PreloadCase{"CaseOfDiskIgnored", "trial/IMG/C.PNG\n", {"trial/IMG/C.PNG"}}),
    [](const ::testing::TestParamInfo<PreloadCase>& info) { return info.param.name; });

// The image list was never written and the sound list is removed here, so both are reported, image
// list first, and the story still exists.
TEST_F(GameTest, MissingListsAreReportedAndTheGameStarts) {
  std::remove("trial/sound_list.txt");
  Game game;
  ASSERT_TRUE(game.Initialize());
  EXPECT_EQ(DebugText(), "img_list.txt が開けません\nsound_list.txt が開けません\n");
  EXPECT_TRUE(game.story);
}

TEST_F(GameTest, OverlongListLineFailsItsLoadWithAMessage) {
  // The 600-character line is cut to 511 characters, and only one message appears, so the other 89
  // are dropped rather than read as a further line.
  tree.Write("trial/img_list.txt", std::string(600, 'x') + "\ntrial/img/a.png\n");
  tree.WritePng("trial/img/a.png", 2, 2);
  Game game;
  ASSERT_TRUE(game.Initialize());
  EXPECT_EQ(game.imageCache.at(std::string(511, 'x')), -1);
  EXPECT_NE(game.imageCache.at("trial/img/a.png"), -1);
  EXPECT_EQ(DebugText(), std::string(511, 'x') + "が読み込めませんでした\n");
}

TEST_F(GameTest, ImageLoadsOnceAndAFailureReportsOnce) {
  tree.WritePng("trial/img/a.png", 4, 3);
  // A PNG signature followed by junk, so the file opens but fails to decode.
  tree.Write("trial/img/broken.png", "\x89PNG\r\n\x1a\n truncated");
  Game game;
  ASSERT_TRUE(game.Initialize());
  // Clears the message about the absent image list from Initialize, so only the loads below show
  // up.
  ClearDebugText();

  int first = game.LoadImage("trial/img/a.png");
  EXPECT_NE(first, -1);
  EXPECT_EQ(game.LoadImage("trial/img/a.png"), first);
  // The second failing load of the same path reports nothing new, so failures are cached too.
  EXPECT_EQ(game.LoadImage("trial/img/broken.png"), -1);
  EXPECT_EQ(game.LoadImage("trial/img/broken.png"), -1);
  EXPECT_EQ(game.LoadImage("trial/img/none.png"), -1);
  EXPECT_EQ(DebugText(),
            "trial/img/broken.pngが読み込めませんでした\n"
            "trial/img/none.pngが読み込めませんでした\n");
}

}  // namespace
