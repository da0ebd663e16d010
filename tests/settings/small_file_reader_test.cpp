// Reading a small file whole: missing files pass silently, oversized and
// unreadable ones are refused with a message.
#include "settings/small_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "tests/support/temp_tree.h"

namespace {

// Installs the headless platform and starts the kit before each test, so the reader's messages
// land in the kit's debug text that DebugText reads back.
class SmallFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
  }
  std::string DebugText() const { return kit::State().debugText; }
  testing_support::TempTree tree;
};

TEST_F(SmallFileReaderTest, ReadsAFileUpToTheLimitWhole) {
  // The NUL and newline check that every byte comes back, and the 64 bytes sit exactly at the
  // limit.
  const std::string bytes = std::string("a\0b\n", 4) + std::string(60, 'x');
  tree.Write("save/f", bytes);
  EXPECT_EQ(ReadSmallFile("save/f", bytes.size()), bytes);
  tree.Write("save/empty", "");
  EXPECT_EQ(ReadSmallFile("save/empty", 0), "");
  EXPECT_EQ(DebugText(), "");
}

TEST_F(SmallFileReaderTest, MissingFileIsNothingWithoutAMessage) {
  EXPECT_EQ(ReadSmallFile("save/none", 100), std::nullopt);
  EXPECT_TRUE(IsFileMissing("save/none"));
  EXPECT_EQ(DebugText(), "");
}

TEST_F(SmallFileReaderTest, FileAboveTheLimitIsRefusedWithAMessage) {
  // At 101 bytes against a limit of 100, one byte over is enough to refuse.
  tree.Write("save/f", std::string(101, 'x'));
  EXPECT_EQ(ReadSmallFile("save/f", 100), std::nullopt);
  EXPECT_EQ(DebugText(), "save/fが大きすぎます\n");
}

TEST_F(SmallFileReaderTest, FolderInPlaceOfTheFileIsRefusedAndNotMissing) {
  // A folder exists, so it is not missing, yet it cannot be read as a file; only that some message
  // appears is checked.
  tree.MakeDir("save/f");
  EXPECT_EQ(ReadSmallFile("save/f", 1 << 20), std::nullopt);
  EXPECT_NE(DebugText(), "");
  EXPECT_FALSE(IsFileMissing("save/f"));
}

}  // namespace
