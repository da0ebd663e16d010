// The whole program on the headless backend: start-up, the frame loop and
// its exits, shut-down.
#include <gtest/gtest.h>

#include <ostream>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

using headless::Options;

struct ExitCase {
  const char* name;
  Options options;
  int presentedFrames;
  bool waitedForKey;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

Options CloseAfter(int frames) {
  Options options;
  options.closeAfterFrames = frames;
  return options;
}

Options Fail(int Options::*which, int frame) {
  Options options;
  options.*which = frame;
  return options;
}

class LoopExitTest : public ::testing::TestWithParam<ExitCase> {
 protected:
  testing_support::TempTree tree;
};

TEST_P(LoopExitTest, EndsTheLoopAndShutsDown) {
  const ExitCase& c = GetParam();
  headless::Install(c.options);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(headless::PresentedFrames(), c.presentedFrames);
  EXPECT_EQ(headless::Lifecycle().waitedForKey, c.waitedForKey);
  EXPECT_TRUE(headless::Lifecycle().stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, LoopExitTest,
    ::testing::Values(
        // The initial present is frame 1; the window closes before frame 4 runs.
        ExitCase{"WindowClosed", CloseAfter(4), 4, true},
        ExitCase{"PumpFails", Fail(&Options::failPumpAt, 2), 2, true},
        ExitCase{"ClearFails", Fail(&Options::failClearAt, 3), 3, true},
        // The present that fails is not counted as presented.
        ExitCase{"PresentFails", Fail(&Options::failPresentAt, 3), 3, true},
        ExitCase{"FirstPresentFails", Fail(&Options::failPresentAt, 0), 0, true}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST(MainLoopTest, FailedStartSkipsTheLoopTheKeyWaitAndTheStop) {
  testing_support::TempTree tree;
  Options options;
  options.failStart = true;
  headless::Install(options);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(headless::PresentedFrames(), 0);
  EXPECT_FALSE(headless::Lifecycle().waitedForKey);
  EXPECT_FALSE(headless::Lifecycle().stopped);
}

TEST(MainLoopTest, FrameTimeIsExactAtTheFixedClock) {
  testing_support::TempTree tree;
  headless::Install(CloseAfter(3));
  GameMain();
  // The first update counts from the end of start-up, across the first present.
  EXPECT_EQ(deltaTime, 1.0f / 64.0f);
}

TEST(MainLoopTest, EachFrameIsClearedBeforeItIsDrawn) {
  testing_support::TempTree tree;
  headless::Install(CloseAfter(3));
  GameMain();
  const auto& frames = headless::Frames();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_FALSE(frames[0].cleared);  // the initial present shows an untouched buffer
  EXPECT_TRUE(frames[1].cleared);
  EXPECT_TRUE(frames[2].cleared);
}

}  // namespace
