// Story code reports its errors on the kit's debug text; these tests run it on
// the headless kit and read that text back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"

class HeadlessKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
  }

  // The debug text printed since the previous call.
  static std::string TakeDebugText() {
    EXPECT_EQ(PresentFrame(), 0);
    const auto& frames = headless::Frames();
    std::string text = frames[frames.size() - 2].debugText;
    ClearDebugText();
    return text;
  }
};
