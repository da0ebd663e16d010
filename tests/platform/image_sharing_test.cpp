// Pictures shared by file: one decode and one sheet for every handle made
// from a file, whatever the path's spelling; the sheet goes from the kit and
// the device with its last handle. Sounds of one file share their samples.
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/temp_tree.h"

namespace {

// Each test starts a fresh headless kit and writes a 64x48 PNG at img/sheet.png, so decode counts
// and live sheets start from nothing.
class ImageSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
    tree_.WritePng("img/sheet.png", 64, 48);
  }
  void TearDown() override { StopKit(); }

  // Counts decodes by adding the loader's ahead and onCaller counts, so a file counts once
  // whichever way it was decoded.
  static int Decodes() {
    const kit::LoadCounts counts = kit::State().loader->counts();
    return counts.ahead + counts.onCaller;
  }
  // The result of Find is used without a check, so image must be a live handle. The weak pointer
  // lets a test watch the sheet expire without keeping it alive.
  static std::weak_ptr<const kit::Pixels> SheetOf(int image) {
    return kit::State().images.Find(image)->sheet;
  }

  testing_support::TempTree tree_;
};

TEST_F(ImageSharingTest, TwoLoadsOfOnePathDecodeOnce) {
  const int first = LoadImageFile("img/sheet.png", 0);
  // Different case and a backslash name the same file, so the second load gets its own handle but
  // causes no second decode.
  const int second = LoadImageFile("IMG\\Sheet.png", 0);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(Decodes(), 1);
  EXPECT_EQ(headless::LiveSheets(), 1);
  EXPECT_EQ(SheetOf(first).lock(), SheetOf(second).lock());
}

TEST_F(ImageSharingTest, TilesAreViewsOfTheFilesOneSheet) {
  const int whole = LoadImageFile("img/sheet.png", 0);
  int tiles[12];
  // A 4x3 grid of 16x16 tiles; tile 11 is column 3 of row 2, so it sits at x 3*16=48 and y
  // 2*16=32.
  ASSERT_EQ(LoadImageTiles("img/sheet.png", 12, 4, 3, 16, 16, tiles), 0);
  EXPECT_EQ(Decodes(), 1);
  EXPECT_EQ(headless::LiveSheets(), 1);
  const kit::Image* last = kit::State().images.Find(tiles[11]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->sheet, SheetOf(whole).lock());
  EXPECT_EQ(last->x, 48);
  EXPECT_EQ(last->y, 32);
}

TEST_F(ImageSharingTest, TheLastReleaseFreesTheSheet) {
  const int whole = LoadImageFile("img/sheet.png", 0);
  int tiles[2];
  ASSERT_EQ(LoadImageTiles("img/sheet.png", 2, 2, 1, 32, 48, tiles), 0);
  const std::weak_ptr<const kit::Pixels> sheet = SheetOf(whole);

  // Releasing the whole image and the first tile still leaves the second tile holding the sheet.
  for (int handle : {whole, tiles[0]}) {
    EXPECT_EQ(ReleaseHandle(handle), 0);
    EXPECT_EQ(headless::LiveSheets(), 1);
    EXPECT_FALSE(sheet.expired());
  }
  EXPECT_EQ(ReleaseHandle(tiles[1]), 0);
  EXPECT_EQ(headless::LiveSheets(), 0);
  EXPECT_TRUE(sheet.expired());
  EXPECT_EQ(kit::State().imageStore.sheetCount(), 0);

  // A new load after the last release decodes the file again.
  EXPECT_GT(LoadImageFile("img/sheet.png", 0), 0);
  EXPECT_EQ(Decodes(), 2);
}

// Four 32-wide tiles need 128 columns of a 64-wide sheet, so the call fails, marks the tiles -1
// and keeps no sheet.
TEST_F(ImageSharingTest, ATileGridBeyondTheSheetKeepsNothing) {
  int tiles[4];
  EXPECT_EQ(LoadImageTiles("img/sheet.png", 4, 4, 1, 32, 32, tiles), -1);
  EXPECT_EQ(tiles[0], -1);
  EXPECT_EQ(headless::LiveSheets(), 0);
  EXPECT_EQ(kit::State().imageStore.sheetCount(), 0);
}

TEST_F(ImageSharingTest, SoundsOfOneFileShareTheirSamples) {
  tree_.Write("se/Cancel.ogg", testing_support::EncodeOgg(testing_support::MakeTone(4800, 48000, 2), 48000, 2));
  // The two paths differ only in case.
  EXPECT_GT(LoadSoundFile("se/Cancel.ogg", 3), 0);
  EXPECT_GT(LoadSoundFile("se/cancel.ogg", 3), 0);
  EXPECT_EQ(Decodes(), 1);
}

}  // namespace
