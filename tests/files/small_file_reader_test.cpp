// Reading a small file whole: missing files pass silently, oversized and
// unreadable ones are refused with a message.
#include "files/small_file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_state.h"
#include "tests/support/temp_tree.h"

namespace {

// Each test installs the headless platform and starts the kit, so refusal messages land in the
// kit's debug text.
class SmallFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    StartKit();
  }
  std::string DebugText() const { return kit::State().debugText; }
  testing_support::TempTree tree;
};

// A NUL inside the bytes must survive the read, and a size equal to the limit is accepted. An
// empty file read with a limit of 0 gives an empty string, not nothing.
TEST_F(SmallFileReaderTest, ReadsAFileUpToTheLimitWhole) {
  const std::string bytes = std::string("a\0b\n", 4) + std::string(60, 'x');
  tree.Write("save/f", bytes);
  EXPECT_EQ(ReadSmallFile("save/f", bytes.size()).bytes, bytes);
  tree.Write("save/empty", "");
  EXPECT_EQ(ReadSmallFile("save/empty", 0).bytes, "");
  EXPECT_TRUE(CanReadSmallFile("save/f"));
  EXPECT_TRUE(CanReadSmallFile("save/empty"));
  EXPECT_EQ(DebugText(), "");
}

// Absence gives no bytes with refused false, which sets it apart from a refusal.
TEST_F(SmallFileReaderTest, MissingFileIsNothingWithoutAMessage) {
  const SmallFile file = ReadSmallFile("save/none", 100);
  EXPECT_EQ(file.bytes, std::nullopt);
  EXPECT_FALSE(file.refused);
  EXPECT_FALSE(CanReadSmallFile("save/none"));
  EXPECT_EQ(DebugText(), "");
}

// 101 bytes against a limit of 100 is refused. CanReadSmallFile still answers true, so it does not
// check size.
TEST_F(SmallFileReaderTest, FileAboveTheLimitIsRefusedWithAMessage) {
  tree.Write("save/f", std::string(101, 'x'));
  const SmallFile file = ReadSmallFile("save/f", 100);
  EXPECT_EQ(file.bytes, std::nullopt);
  EXPECT_TRUE(file.refused);
  EXPECT_EQ(DebugText(), "save/fが大きすぎます\n");
  EXPECT_TRUE(CanReadSmallFile("save/f"));
}

// A folder is not treated as missing. It is refused with a message, and CanReadSmallFile answers
// false.
TEST_F(SmallFileReaderTest, FolderInPlaceOfTheFileIsRefusedAndNotMissing) {
  tree.MakeDir("save/f");
  const SmallFile file = ReadSmallFile("save/f", 1 << 20);
  EXPECT_EQ(file.bytes, std::nullopt);
  EXPECT_TRUE(file.refused);
  EXPECT_EQ(DebugText(), "save/fが読めませんでした\n");
  EXPECT_FALSE(CanReadSmallFile("save/f"));
}

// A read of a file made right after it was handed over finds what was handed.
TEST_F(SmallFileReaderTest, ReadsWhatWasLastHandedOverToBeWritten) {
  tree.Write("save/f", "old");
  // Three writes are handed over in a row, so the read has to find the last one rather than "old"
  // or an earlier text.
  for (const std::string text : {"first", "second", "third"}) {
    WriteFileWhole("save/f", text.data(), static_cast<int>(text.size()));
  }
  EXPECT_EQ(ReadSmallFile("save/f", 100).bytes, "third");
}

}  // namespace
