/*
 * Checks the kit's PNG codec and its image loading. Test pictures are described by PngFile,
 * written to memory with libpng and decoded by kit::DecodePng, with one instantiated case per
 * colour type compared byte for byte with the expected RGBA. Encoding round trips and refused
 * inputs are checked next. ImageLoadTest then loads files from a temporary tree through a started
 * headless kit and reads back sizes and the recorded draws of tiles cut from one sheet.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>
#include <ostream>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/png_codec.h"
#include "tests/support/temp_tree.h"

namespace {

// A PNG file of any colour type and depth, written with libpng. `rows` holds
// the raw row bytes one row after another.
struct PngFile {
  // bitDepth and colourType take libpng's values, since they go straight to png_set_IHDR.
  int width, height, bitDepth, colourType;
  std::vector<uint8_t> rows;
  std::vector<png_color> palette = {};
  std::vector<uint8_t> paletteAlpha = {};
  bool interlaced = false;
};

// Writes into memory through a callback that appends each block libpng hands over to out. Row
// length is rows.size() divided by height, so rows must hold height rows of equal length; for an
// interlaced file png_write_image itself spreads the full rows over the passes.
std::vector<uint8_t> Write(const PngFile& file) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, file.width, file.height, file.bitDepth, file.colourType,
               file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The PLTE and tRNS chunks are written only when given, so colour types without a palette get
  // neither.
  if (!file.palette.empty()) {
    png_set_PLTE(png, info, file.palette.data(), static_cast<int>(file.palette.size()));
  }
  if (!file.paletteAlpha.empty()) {
    png_set_tRNS(png, info, file.paletteAlpha.data(), static_cast<int>(file.paletteAlpha.size()),
                 nullptr);
  }
  png_write_info(png, info);
  const size_t rowBytes = file.rows.size() / file.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < file.height; ++y) {
    rows.push_back(const_cast<png_bytep>(file.rows.data() + y * rowBytes));
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// rgba is the expected decode, four bytes per pixel with rows top to bottom.
struct DecodeCase {
  const char* name;
  PngFile file;
  std::vector<uint8_t> rgba;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

std::vector<DecodeCase> DecodeCases() {
  // Worked cases: TwoBitPalette packs the indices 2, 1, 0 into the top six bits, giving palette
  // colours 7,8,9 then 4,5,6 then 1,2,3 with alpha 255. OneBitGrey's set bit is white and its
  // clear bit black. SixteenBitRgb's samples 0xFFFF, 0x0000 and 0x8080 become 255, 0 and 128. Grey
  // is copied into red, green and blue. The tRNS entries give the two palette colours alpha 255
  // and 128.
  return {
      {"Rgb", {2, 1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}},
       {10, 20, 30, 255, 40, 50, 60, 255}},
      {"PaletteWithTransparency",
       {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {255, 128}},
       {255, 0, 0, 255, 0, 0, 255, 128}},
      {"TwoBitPalette", {3, 1, 2, PNG_COLOR_TYPE_PALETTE, {0b10'01'00'00}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
       {7, 8, 9, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
      {"GreyAlpha", {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {100, 50, 200, 255}},
       {100, 100, 100, 50, 200, 200, 200, 255}},
      {"OneBitGrey", {2, 1, 1, PNG_COLOR_TYPE_GRAY, {0b1000'0000}}, {255, 255, 255, 255, 0, 0, 0, 255}},
      {"SixteenBitRgb", {1, 1, 16, PNG_COLOR_TYPE_RGB, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}},
       {255, 0, 128, 255}},
      {"InterlacedRgba",
       {3, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA,
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
        {}, {}, true},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
  };
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesRgba8) {
  const DecodeCase& c = GetParam();
  const std::vector<uint8_t> png = Write(c.file);
  std::string error;
  const auto pixels = kit::DecodePng(png.data(), png.size(), &error);
  ASSERT_TRUE(pixels) << error;
  EXPECT_EQ(pixels->width, c.file.width);
  EXPECT_EQ(pixels->height, c.file.height);
  EXPECT_EQ(std::vector<uint8_t>(pixels->rgba.begin(), pixels->rgba.end()), c.rgba);
}

// Names each instance after its case, so a failure reads as GivesRgba8/Rgb and so on.
INSTANTIATE_TEST_SUITE_P(ColourTypes, DecodeTest, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

kit::Pixels Picture(int width, int height) {
  // i*7 wraps when narrowed to uint8_t, which gives varied bytes in all four channels.
  kit::Pixels pixels{width, height, {}};
  for (int i = 0; i < width * height * 4; ++i) {
    pixels.rgba.push_back(static_cast<uint8_t>(i * 7));
  }
  return pixels;
}

TEST(PngCodecTest, EncodedPicturesDecodeToTheSamePixels) {
  const kit::Pixels picture = Picture(5, 3);
  const std::vector<uint8_t> png = kit::EncodePng(picture);
  const auto back = kit::DecodePng(png.data(), png.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, picture.rgba);
  // Three bytes are not the 16 that a 2x2 picture needs, so encoding gives an empty result.
  EXPECT_TRUE(kit::EncodePng(kit::Pixels{2, 2, {1, 2, 3}}).empty());
}

// A 1x1 picture whose header claims 20000x10, with a valid checksum.
std::vector<uint8_t> Oversized() {
  // Byte 16 is where the IHDR width starts, after the 8-byte signature and the chunk's length and
  // type. The CRC covers the chunk type and its 13 data bytes (bytes 12 to 28), so it is
  // recomputed and stored big-endian at 29; without that the decoder would not get as far as the
  // size check.
  std::vector<uint8_t> png = kit::EncodePng(Picture(1, 1));
  const uint8_t size[8] = {0, 0, 0x4E, 0x20, 0, 0, 0, 10};
  std::copy(size, size + 8, png.begin() + 16);
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) {
    png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  }
  return png;
}

TEST(PngCodecTest, RefusesDataThatIsNotAWholeAcceptablePng) {
  const std::vector<uint8_t> good = kit::EncodePng(Picture(8, 8));
  const std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  // Dropping the last 12 bytes removes the IEND chunk, which is a length, a type and a CRC with no
  // data.
  const std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
  const std::string text = "just some text, no picture";
  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reasonHas;
  };
  const Bad cases[] = {
      {"cut in half", cut, "cut short"},
      {"without its end chunk", noEnd, "cut short"},
      {"oversized header", Oversized(), "20000x10"},
      {"text", {text.begin(), text.end()}, "not a PNG"},
      {"empty", {}, "not a PNG"},
  };
  for (const Bad& bad : cases) {
    std::string error;
    EXPECT_FALSE(kit::DecodePng(bad.bytes.data(), bad.bytes.size(), &error)) << bad.name;
    // Each refusal must explain itself: its error text has to contain the given phrase.
    EXPECT_NE(error.find(bad.reasonHas), std::string::npos) << bad.name << ": " << error;
  }
}

class ImageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
  }
  testing_support::TempTree tree;
};

TEST_F(ImageLoadTest, LoadsAWholePicture) {
  tree.WritePng("img/a.png", 7, 3);
  tree.Write("img/bad.png", "not a picture");
  // The upper-case, backslash spelling still finds img/a.png.
  const int image = LoadImageFile("IMG\\A.png", 0);
  ASSERT_GT(image, 0);
  int width = 0, height = 0;
  ASSERT_EQ(GetImageSize(image, &width, &height), 0);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 3);
  float fw = 0, fh = 0;
  ASSERT_EQ(GetImageSizeF(image, &fw, &fh), 0);
  EXPECT_EQ(fw, 7.0f);
  // Both an undecodable file and a missing one return -1 instead of a handle.
  EXPECT_EQ(LoadImageFile("img/bad.png", 0), -1);
  EXPECT_EQ(LoadImageFile("img/missing.png", 0), -1);
}

TEST_F(ImageLoadTest, TilesAreCutRowByRowFromOneSheet) {
  tree.WritePng("box.png", 18, 12);
  int tiles[5];
  // An 18x12 sheet cut into a 3x2 grid of 6x6 tiles: five tiles fill the first row and the first
  // two places of the second, as expectedX and expectedY list.
  ASSERT_EQ(LoadImageTiles("box.png", 5, 3, 2, 6, 6, tiles), 0);
  const int expectedX[] = {0, 6, 12, 0, 6};
  const int expectedY[] = {0, 0, 0, 6, 6};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(DrawImageQuad(0, 0, 1, 0, 1, 1, 0, 1, tiles[i], 1), 0);
  }
  // Each quad draw is recorded in the open frame, carrying the tile's offset and its shared sheet.
  const auto& draws = headless::Frames().back().draws;
  ASSERT_EQ(draws.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(draws[i].handle, tiles[i]);
    EXPECT_EQ(draws[i].image.x, expectedX[i]) << i;
    EXPECT_EQ(draws[i].image.y, expectedY[i]) << i;
    EXPECT_EQ(draws[i].image.width, 6);
    EXPECT_EQ(draws[i].image.sheet, draws[0].image.sheet);
  }
  // Releasing one tile leaves the others.
  EXPECT_EQ(ReleaseHandle(tiles[0]), 0);
  EXPECT_EQ(GetImageSize(tiles[1], nullptr, nullptr), 0);
}

TEST_F(ImageLoadTest, AnyFaultLeavesNoValidTile) {
  tree.WritePng("box.png", 18, 12);
  struct Fault {
    const char* path;
    int count, across, down, size;
  };
  // Each fault is tried on its own; the last one asks for 0x0 tiles.
  const Fault faults[] = {
      {"missing.png", 9, 3, 3, 6},
      {"box.png", 9, 3, 3, 6},  // the third row lies outside the picture
      {"box.png", 7, 3, 2, 6},  // more tiles than across x down
      {"box.png", 4, 4, 1, 6},  // the fourth column lies outside
      {"box.png", 2, 2, 1, 0},
  };
  for (const Fault& f : faults) {
    // Filled with 7 first, so the check shows that every requested slot was overwritten with -1.
    int tiles[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(LoadImageTiles(f.path, f.count, f.across, f.down, f.size, f.size, tiles), -1);
    for (int i = 0; i < f.count; ++i) {
      EXPECT_EQ(tiles[i], -1) << f.path << " " << f.count << " tile " << i;
    }
  }
}

}  // namespace
