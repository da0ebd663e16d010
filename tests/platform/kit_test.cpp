/*
 * Checks the kit's C-style API on the headless backend: handle kinds and stale handles, file
 * reading, debug text, clamped colours and blend state, fonts, input, and starting and stopping.
 * Each KitTest installs a headless backend and starts the kit. The backend keeps one record per
 * frame, with the last record open for draws, so tests read what the calls did from those records
 * and from the lifecycle flags. HeadlessFailTest injects failures at chosen frames through
 * headless::Options.
 */
#include "platform/kit.h"

#include <gtest/gtest.h>

#include <string>
#include <ostream>

#include "platform/headless/headless.h"
#include "platform/kit_settings.h"
#include "tests/support/temp_tree.h"

namespace {

using headless::DrawKind;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // Install has to come before StartKit, because the kit starts whichever backend is installed;
  // options carry scripted input and failure settings.
  static void Start(const headless::Options& options = {}) {
    headless::Install(options);
    ASSERT_EQ(StartKit(), 0);
  }

  // What the current frame has drawn so far.
  static const std::vector<headless::DrawRecord>& Draws() { return headless::Frames().back().draws; }

  // The debug text as the next present shows it.
  static std::string PresentedDebugText() {
    // Presenting closes the current record and opens a new one, so the presented text sits in the
    // second-to-last frame.
    EXPECT_EQ(PresentFrame(), 0);
    const auto& frames = headless::Frames();
    return frames[frames.size() - 2].debugText;
  }

  testing_support::TempTree tree;
};

TEST_F(KitTest, HandleKindsAreToldApartAndStaleHandlesDoNothing) {
  tree.Write("a.txt", "x");
  tree.WritePng("a.png", 4, 2);
  const int file = OpenReadFile("a.txt", 0);
  const int image = LoadImageFile("a.png", 0);
  const int font = CreateFontToHandle("", 19, 4, kFontTypeAntialiasing);
  ASSERT_GT(file, 0);
  ASSERT_GT(image, 0);
  ASSERT_GT(font, 0);
  // Handles of different kinds differ in the bits from 24 up.
  EXPECT_NE(file >> 24, image >> 24);
  EXPECT_NE(image >> 24, font >> 24);
  // A handle of one kind means nothing to the operations of another.
  EXPECT_EQ(ReadFileByte(image), -1);
  EXPECT_EQ(GetImageSize(file, nullptr, nullptr), -1);
  EXPECT_EQ(GetFontPixelSize(image), -1);

  for (int handle : {file, image, font}) {
    EXPECT_EQ(ReleaseHandle(handle), 0);
    // A second release of the same handle fails, as does any use of the handle after its release.
    EXPECT_EQ(ReleaseHandle(handle), -1);
  }
  EXPECT_EQ(ReadFileByte(file), -1);
  EXPECT_EQ(IsFileAtEnd(file), -1);
  EXPECT_EQ(GetImageSize(image, nullptr, nullptr), -1);
  EXPECT_EQ(DrawImageRotatedF(0, 0, 1, 0, image, 1, 0, 0), -1);
  EXPECT_EQ(QueryFontState(font, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(DrawStringAt(0, 0, "x", 0, font), -1);
  EXPECT_TRUE(Draws().empty());
  // A new object never takes a released handle.
  EXPECT_NE(LoadImageFile("a.png", 0), image);
  EXPECT_EQ(ReleaseHandle(0), -1);
  EXPECT_EQ(ReleaseHandle(-1), -1);
}

TEST_F(KitTest, FileEndIsReachedWithTheLastByte) {
  // The three bytes of the UTF-8 byte order mark before "b" come back one by one and are not
  // skipped.
  tree.Write("ab.txt", "\xEF\xBB\xBF" "b");
  tree.Write("empty.txt", "");
  const int file = OpenReadFile("AB.TXT", 0);
  ASSERT_GT(file, 0);
  const int expected[] = {0xEF, 0xBB, 0xBF, 'b'};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(IsFileAtEnd(file), 0) << i;
    EXPECT_EQ(ReadFileByte(file), expected[i]) << i;
  }
  EXPECT_EQ(IsFileAtEnd(file), 1);
  EXPECT_EQ(ReadFileByte(file), -1);
  EXPECT_EQ(IsFileAtEnd(OpenReadFile("empty.txt", 0)), 1);
  // A missing file gives 0, not the -1 that other failures here return.
  EXPECT_EQ(OpenReadFile("missing.txt", 0), 0);
}

TEST_F(KitTest, ReadFileBlockTakesTheBytesInBlocksUpToTheEnd) {
  tree.Write("ab.txt", "one\r\ntwo");
  const int file = OpenReadFile("ab.txt", 0);
  char block[4] = {};
  EXPECT_EQ(ReadFileByte(file), 'o');
  // After one byte has been read, the block call takes the next four. The second call gets only
  // the three bytes left, and a call at the end gets 0.
  EXPECT_EQ(ReadFileBlock(block, 4, file), 4);
  EXPECT_EQ(std::string(block, 4), "ne\r\n");
  EXPECT_EQ(ReadFileBlock(block, 4, file), 3);
  EXPECT_EQ(std::string(block, 3), "two");
  EXPECT_EQ(IsFileAtEnd(file), 1);
  EXPECT_EQ(ReadFileBlock(block, 4, file), 0);
  EXPECT_EQ(ReadFileBlock(block, -1, file), -1);
  EXPECT_EQ(ReadFileBlock(nullptr, 4, file), -1);
  ReleaseHandle(file);
  EXPECT_EQ(ReadFileBlock(block, 4, file), -1);
}

TEST_F(KitTest, ReadTextLineReadsThroughTheFileHandle) {
  tree.Write("list.txt", "\xEF\xBB\xBFone\r\ntwo");
  const int file = OpenReadFile("list.txt", 0);
  char line[512];
  // The byte order mark and the \r\n are dropped, so each line returns 3. Reading past the end, or
  // from handle 0, returns -1.
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 3);
  EXPECT_STREQ(line, "one");
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), 3);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(IsFileAtEnd(file), 1);
  EXPECT_EQ(ReadTextLine(line, sizeof line, file), -1);
  EXPECT_EQ(ReadTextLine(line, sizeof line, 0), -1);
}

TEST_F(KitTest, DebugTextIsBoundedAndNeverEndsInHalfACharacter) {
  // Filler of capacity - 3 bytes leaves two usable bytes, because the capacity's last byte stays
  // unused. The three-byte character is then refused, "7" takes one byte and "xyz" gets only its
  // "x", so the frame shows the filler plus "7x".
  const std::string filler(kDebugTextCapacity - 3, 'a');
  EXPECT_EQ(PrintDebugText("%s", filler.c_str()), 0);
  // Two bytes of room left: "あ" needs three, so nothing of it goes in.
  EXPECT_EQ(PrintDebugText("%s", "\xE3\x81\x82"), 0);
  EXPECT_EQ(PrintDebugText("%d", 7), 0);
  EXPECT_EQ(PrintDebugText("xyz"), 0);
  EXPECT_EQ(PresentedDebugText(), filler + "7x");

  ClearDebugText();
  EXPECT_EQ(PrintDebugText("%s: %d\n", "n", 3), 0);
  EXPECT_EQ(PresentedDebugText(), "n: 3\n");
  ClearDebugText();
  EXPECT_EQ(PresentedDebugText(), "");
}

TEST_F(KitTest, ColoursAndBlendParametersAreClampedAndRecorded) {
  EXPECT_EQ(PackColor(255, 255, 255), 0xFFFFFFu);
  EXPECT_EQ(PackColor(20, 40, 60), 0x14283Cu);
  // Each channel is clamped to 0..255 before packing, so -5 becomes 0 and 300 becomes 255.
  EXPECT_EQ(PackColor(-5, 300, 128), 0x00FF80u);

  ASSERT_EQ(SetBlendMode(kBlendAlpha, 300), 0);
  ASSERT_EQ(SetTintColor(-1, 128, 999), 0);
  EXPECT_EQ(SetBlendMode(7, 10), -1);
  DrawRectSmooth(1, 2, 3, 4, PackColor(1, 2, 3), 1, 1.5f);
  // The blend change and the tint change are each recorded as a state draw ahead of the rectangle,
  // and the rectangle carries the state in force. Param 300 became 255, and tint -1 and 999 became
  // 0 and 255. The rejected blend mode 7 recorded nothing.
  ASSERT_EQ(Draws().size(), 3u);
  EXPECT_EQ(Draws()[0].kind, DrawKind::State);
  EXPECT_EQ(Draws()[0].state.blendParam, 255);
  const headless::DrawRecord& rect = Draws()[2];
  EXPECT_EQ(rect.kind, DrawKind::Rect);
  EXPECT_EQ(rect.colour, 0x010203u);
  EXPECT_EQ(rect.state.blendMode, kBlendAlpha);
  EXPECT_EQ(rect.state.blendParam, 255);
  EXPECT_EQ(rect.state.tintR, 0);
  EXPECT_EQ(rect.state.tintG, 128);
  EXPECT_EQ(rect.state.tintB, 255);
}

TEST_F(KitTest, FontsKeepTheirStateAndDrawText) {
  const int font = CreateFontToHandle("", 28, 4, kFontTypeAntialiasing);
  int size = 0, thickness = 0, type = 0;
  ASSERT_EQ(QueryFontState(font, &size, &thickness, &type), 0);
  EXPECT_EQ(size, 28);
  EXPECT_EQ(thickness, 4);
  EXPECT_EQ(type, kFontTypeAntialiasing);
  // Null outputs are allowed; the call still succeeds for a live font.
  EXPECT_EQ(QueryFontState(font, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(GetFontPixelSize(font), 28);

  // The last argument is the edge colour that is recorded with the text.
  EXPECT_EQ(DrawStringAt(5, 6, "100%", 0xFFFFFF, font, 0x010101), 0);
  EXPECT_EQ(DrawFormattedStringAt(7, 8, 0x123456, font, "%s=%d", "hp", 42), 0);
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].text, "100%");
  EXPECT_EQ(Draws()[0].handle, font);
  EXPECT_EQ(Draws()[0].edgeColour, 0x010101u);
  EXPECT_EQ(Draws()[1].text, "hp=42");
  EXPECT_EQ(Draws()[1].x, 7);
}

TEST_F(KitTest, MouseWheelAccumulatesUntilReset) {
  headless::Options options;
  // Scripted turns: +2 on frame 0 and -3 on frame 1.
  options.input.TurnWheel(2, 0);
  options.input.TurnWheel(-3, 1);
  Start(options);
  // Reading with 0 leaves the sum as it is. After the present the sum is 2 - 3 = -1; reading with
  // 1 returns that and resets it, so the next read gives 0.
  EXPECT_EQ(ReadMouseWheel(0), 2);
  EXPECT_EQ(ReadMouseWheel(0), 2);  // the frame's turn is taken once
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(ReadMouseWheel(1), -1);
  EXPECT_EQ(ReadMouseWheel(0), 0);
}

TEST_F(KitTest, InputComesFromTheDeviceOfThePresentedFrame) {
  headless::Options options;
  options.input.HoldKey(28, 1, 1);
  options.input.HoldPad(4, 1, 1);
  options.input.HoldMouse(1, 1, 1);
  options.input.MoveCursor(30, 40, 1);
  Start(options);
  // Frame 1's input is not seen until the kit presents frame 0 and moves on to frame 1.
  EXPECT_EQ(IsKeyDown(28), 0);
  ASSERT_EQ(PresentFrame(), 0);
  uint8_t keys[256] = {};
  ASSERT_EQ(ReadKeyboard(keys), 0);
  EXPECT_EQ(keys[28], 1);
  EXPECT_EQ(IsKeyDown(28), 1);
  // Codes outside 0..255 read as not down instead of failing.
  EXPECT_EQ(IsKeyDown(-1), 0);
  EXPECT_EQ(IsKeyDown(256), 0);
  EXPECT_EQ(ReadPadButtons(1), 1 << 4);
  EXPECT_EQ(ReadPadButtons(2), 0);
  // Holding mouse bit 1 gives the value 2.
  EXPECT_EQ(ReadMouseButtons(), 2);
  int x = 0, y = 0;
  ASSERT_EQ(ReadMousePosition(&x, &y), 0);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST(KitLifecycleTest, StartNeedsABackendThatStarts) {
  // Without a backend, both start and present fail.
  kit::InstallBackend(nullptr);
  EXPECT_EQ(StartKit(), -1);
  EXPECT_EQ(PresentFrame(), -1);
  headless::Options options;
  options.failStart = true;
  headless::Install(options);
  EXPECT_EQ(StartKit(), -1);
  EXPECT_FALSE(headless::Lifecycle().started);
}

TEST(KitLifecycleTest, ScreenSettingsReachTheBackendAndStopFreesPictures) {
  testing_support::TempTree tree;
  tree.WritePng("a.png", 2, 2);
  headless::Install();
  ChangeWindowMode(1);
  SetArchiveKey("k");
  // A null key clears the key that was set just before.
  SetArchiveKey(nullptr);
  SetArchiveExtension("dxa");
  SetScreenMode(320, 200, 32, 60);
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(headless::Lifecycle().screen.width, 320);
  // Values are clamped as with PackColor, so green 300 becomes 255 and blue -1 becomes 0.
  SetClearColor(20, 300, -1);
  MoveWindowTo(5, 6);
  SetWindowTitle("title");
  const kit::ScreenSettings& screen = headless::Lifecycle().screen;
  EXPECT_EQ(screen.clearG, 255);
  EXPECT_EQ(screen.clearB, 0);
  EXPECT_EQ(screen.windowY, 6);
  EXPECT_EQ(screen.title, "title");
  EXPECT_TRUE(kit::CurrentStartupSettings().windowed);
  EXPECT_FALSE(kit::CurrentStartupSettings().archiveKey.has_value());
  EXPECT_EQ(kit::CurrentStartupSettings().archiveExtension, "dxa");
  EXPECT_EQ(SetRenderTarget(kBackBuffer), 0);
  // Only the back buffer is accepted as a render target.
  EXPECT_EQ(SetRenderTarget(0), -1);

  const int image = LoadImageFile("a.png", 0);
  const int font = CreateFontToHandle("", 19, 4, kFontTypeAntialiasing);
  EXPECT_EQ(WaitForAnyKey(), 0);
  EXPECT_EQ(StopKit(), 0);
  EXPECT_TRUE(headless::Lifecycle().waitedForKey);
  EXPECT_TRUE(headless::Lifecycle().stopped);
  // Stopping the kit frees its images and fonts, so their handles fail afterwards.
  EXPECT_EQ(GetImageSize(image, nullptr, nullptr), -1);
  EXPECT_EQ(GetFontPixelSize(font), -1);
  // A new backend starts from the defaults.
  headless::Install();
  EXPECT_EQ(kit::CurrentStartupSettings().archiveExtension, "");
}

TEST(HeadlessTest, RecordsEachFrameAndAdvancesTheClockPerPresent) {
  headless::Install();
  ASSERT_EQ(StartKit(), 0);
  const int64_t start = GetMicroseconds();
  const int font = CreateFontToHandle("", 19, 4, kFontTypeAntialiasing);
  DrawStringAt(1, 2, "before", 0, font);
  // The clock moves only on a present, by kFixedFrameMicroseconds each time.
  EXPECT_EQ(GetMicroseconds(), start);
  ASSERT_EQ(PresentFrame(), 0);
  ASSERT_EQ(ClearRenderTarget(), 0);
  DrawCircleSmooth(3, 4, 5, 16, 0, 0, 2);
  PrintDebugText("second");
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(GetMicroseconds(), start + 2 * kit::kFixedFrameMicroseconds);
  EXPECT_EQ(headless::PresentedFrames(), 2);

  const auto& frames = headless::Frames();
  // Two presents leave three records: the two presented frames and the open one.
  ASSERT_EQ(frames.size(), 3u);
  ASSERT_EQ(frames[0].draws.size(), 1u);
  EXPECT_EQ(frames[0].draws[0].text, "before");
  EXPECT_FALSE(frames[0].cleared);
  EXPECT_EQ(frames[0].debugText, "");
  ASSERT_EQ(frames[1].draws.size(), 1u);
  EXPECT_EQ(frames[1].draws[0].kind, DrawKind::Circle);
  EXPECT_EQ(frames[1].draws[0].segments, 16);
  EXPECT_TRUE(frames[1].cleared);
  EXPECT_EQ(frames[1].debugText, "second");
  EXPECT_TRUE(frames[2].draws.empty());
}

struct FailCase {
  const char* name;
  headless::Options options;
  int presents;  // presents made before asking
  // Expected outcomes: nonzero means the call should fail.
  int pump, clear, present;
};

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

// Builds default options with one int field set through a member pointer, so each case names only
// the failure it injects.
headless::Options With(int headless::Options::*field, int value) {
  headless::Options options;
  options.*field = value;
  return options;
}

class HeadlessFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(HeadlessFailTest, OperationsFailAtTheirFrame) {
  const FailCase& c = GetParam();
  headless::Install(c.options);
  ASSERT_EQ(StartKit(), 0);
  for (int i = 0; i < c.presents; ++i) {
    ASSERT_EQ(PresentFrame(), 0);
  }
  EXPECT_EQ(PumpMessages() != 0, c.pump != 0);
  EXPECT_EQ(ClearRenderTarget() != 0, c.clear != 0);
  EXPECT_EQ(PresentFrame() != 0, c.present != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Options, HeadlessFailTest,
    ::testing::Values(FailCase{"Nothing", {}, 3, 0, 0, 0},
                      FailCase{"CloseNotYet", With(&headless::Options::closeAfterFrames, 2), 1, 0, 0, 0},
                      FailCase{"Close", With(&headless::Options::closeAfterFrames, 2), 2, 1, 0, 0},
                      FailCase{"Pump", With(&headless::Options::failPumpAt, 1), 1, 1, 0, 0},
                      FailCase{"Clear", With(&headless::Options::failClearAt, 1), 1, 0, 1, 0},
                      FailCase{"Present", With(&headless::Options::failPresentAt, 0), 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
