// Decoding and reading ahead of use: a prefetched file loads without a
// decode or a read on the game thread and to the same result; a file read
// ahead can be looked at before it is opened; a prefetch read through an
// access no longer in force is not used; stopping the kit mid-decode ends
// the loader threads cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/file_access.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/temp_tree.h"

namespace {

class PrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
    tree_.WritePng("img/a.png", 40, 30);
    tree_.Write("bgm/theme.ogg",
                testing_support::EncodeOgg(testing_support::MakeTone(96000, 48000, 2), 48000, 2));
  }
  void TearDown() override { StopKit(); }

  static kit::LoadCounts Counts() { return kit::State().loader->counts(); }

  // The peek once a loader thread has read the file; the threads keep their
  // own time, so this waits for them (-1 if they never finish).
  static int PeekOnceRead(const char* path, char* buffer, int bufferSize) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int copied = PeekReadAheadFile(path, buffer, bufferSize);
    while (copied < 0 && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
      copied = PeekReadAheadFile(path, buffer, bufferSize);
    }
    return copied;
  }

  testing_support::TempTree tree_;
};

TEST_F(PrefetchTest, APrefetchedPictureLoadsWithoutADecodeOnTheCaller) {
  EXPECT_EQ(PrefetchImageFile("img/a.png"), 0);
  const int image = LoadImageFile("img/a.png", 0);
  int width = 0;
  int height = 0;
  ASSERT_EQ(GetImageSize(image, &width, &height), 0);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(Counts().ahead, 1);
  EXPECT_EQ(Counts().onCaller, 0);
}

TEST_F(PrefetchTest, APrefetchedSoundLoadsWithoutADecodeOnTheCaller) {
  EXPECT_EQ(PrefetchSoundFile("bgm/theme.ogg"), 0);
  const int sound = LoadSoundFile("bgm/theme.ogg", 1);
  ASSERT_GT(sound, 0);
  EXPECT_EQ(Counts().ahead, 1);
  EXPECT_EQ(Counts().onCaller, 0);
}

TEST_F(PrefetchTest, AFileReadAheadOpensWithoutTheDiskAndReadsTheSame) {
  tree_.Write("script/next.txt", "first\r\nsecond\n");
  EXPECT_EQ(PrefetchFile("Script\\Next.txt"), 0);
  const int opened = kit::State().filesOpened;
  const int file = OpenReadFile("script/next.txt", 0);
  ASSERT_NE(file, 0);
  EXPECT_EQ(kit::State().filesOpened, opened);
  char line[16];
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 5);
  EXPECT_STREQ(line, "first");
  EXPECT_EQ(IsFileAtEnd(file), 0);
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 6);
  EXPECT_EQ(IsFileAtEnd(file), 1);
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), -1);
  ReleaseHandle(file);
  // Read ahead once: the next open reads the disk.
  const int again = OpenReadFile("script/next.txt", 0);
  EXPECT_NE(again, 0);
  EXPECT_EQ(kit::State().filesOpened, opened + 1);
  ReleaseHandle(again);
}

TEST_F(PrefetchTest, AFileReadAheadCanBePeekedAndIsStillOpenedWithoutTheDisk) {
  const char* text = "img,natsume\r\nHP,3\n";
  tree_.Write("script/status.txt", text);
  char buffer[64];
  EXPECT_EQ(PeekReadAheadFile("script/status.txt", buffer, sizeof buffer), -1);  // not asked for
  PrefetchFile("script/status.txt");
  ASSERT_EQ(PeekOnceRead("Script\\Status.txt", buffer, sizeof buffer),
            static_cast<int>(std::strlen(text)));
  EXPECT_STREQ(buffer, text);
  char cut[5];
  EXPECT_EQ(PeekReadAheadFile("script/status.txt", cut, sizeof cut), 4);
  EXPECT_STREQ(cut, "img,");

  // Peeking left the read-ahead where it was.
  const int opened = kit::State().filesOpened;
  const int file = OpenReadFile("script/status.txt", 0);
  ASSERT_NE(file, 0);
  EXPECT_EQ(kit::State().filesOpened, opened);
  char line[16];
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 11);
  EXPECT_STREQ(line, "img,natsume");
  ReleaseHandle(file);
  // Opened, it is used up.
  EXPECT_EQ(PeekReadAheadFile("script/status.txt", buffer, sizeof buffer), -1);
}

TEST_F(PrefetchTest, APeekThroughAnAccessNoLongerInForceFindsNothing) {
  tree_.Write("script/status.txt", "img,natsume\n");
  PrefetchFile("script/status.txt");
  char buffer[64];
  ASSERT_GT(PeekOnceRead("script/status.txt", buffer, sizeof buffer), 0);
  kit::InstallFileAccess(kit::MakePlainFileAccess());
  EXPECT_EQ(PeekReadAheadFile("script/status.txt", buffer, sizeof buffer), -1);
}

TEST_F(PrefetchTest, AMissingFileFailsTheLoadAsBefore) {
  PrefetchImageFile("img/missing.png");
  EXPECT_EQ(LoadImageFile("img/missing.png", 0), -1);
  EXPECT_EQ(headless::LiveSheets(), 0);
}

TEST_F(PrefetchTest, APrefetchThroughAnAccessNoLongerInForceIsNotUsed) {
  PrefetchImageFile("img/a.png");
  kit::InstallFileAccess(kit::MakePlainFileAccess());
  EXPECT_GT(LoadImageFile("img/a.png", 0), 0);
  EXPECT_EQ(Counts().onCaller, 1);
}

TEST_F(PrefetchTest, StoppingMidDecodeEndsTheLoaderCleanly) {
  for (int i = 0; i < 8; ++i) {
    const std::string path = "img/big" + std::to_string(i) + ".png";
    tree_.WritePng(path, 1024, 1024);
    PrefetchImageFile(path.c_str());
  }
  PrefetchSoundFile("bgm/theme.ogg");
  EXPECT_EQ(StopKit(), 0);
  ASSERT_EQ(StartKit(), 0);
  EXPECT_GT(LoadImageFile("img/big7.png", 0), 0);
}

}  // namespace
