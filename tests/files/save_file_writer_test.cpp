// The one writer of the save files: whatever stands at its temporary name,
// it never writes through it, a failure keeps the old file and is said on
// the debug text when the game next looks, and start-up clears what a
// killed save left.
#include "files/save_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/kit.h"
#include "tests/story/headless_kit_test.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempTree;

constexpr const char* kSaved = "save/config.txt";
constexpr const char* kTemporary = "save/config.txt.tmp";

class SaveFileWriterTest : public HeadlessKitTest {
 protected:
  void SetUp() override {
    HeadlessKitTest::SetUp();
    tree.Write(kSaved, "old\n");
  }
  std::string At(const char* path) const { return tree.root() + "/" + path; }
  // The debug text once the writes handed over are done and the game has
  // looked for failures, as the next frame does.
  std::string TextAfterTheWrites() {
    WaitForFileWrites();
    ReportFailedSaveWrites();
    return TakeDebugText();
  }

  TempTree tree;
};

TEST_F(SaveFileWriterTest, ALinkAtTheTemporaryNameIsReplacedAndItsTargetUntouched) {
  tree.Write("outside.txt", "not the game's\n");
  fs::create_symlink(At("outside.txt"), At(kTemporary));
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "new\n"));
  EXPECT_EQ(tree.Read(kSaved), "new\n");
  EXPECT_EQ(tree.Read("outside.txt"), "not the game's\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(At(kTemporary))));
  EXPECT_EQ(TextAfterTheWrites(), "");
}

TEST_F(SaveFileWriterTest, ALinkToAMissingFileMakesNoFileThere) {
  fs::create_symlink(At("elsewhere.txt"), At(kTemporary));
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "new\n"));
  EXPECT_EQ(tree.Read(kSaved), "new\n");
  EXPECT_FALSE(fs::exists(At("elsewhere.txt")));
}

TEST_F(SaveFileWriterTest, AStaleTemporaryFileIsReplaced) {
  tree.Write(kTemporary, "half of an old sav");
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "new\n"));
  EXPECT_EQ(tree.Read(kSaved), "new\n");
  EXPECT_FALSE(fs::exists(At(kTemporary)));
}

// Running as root, permission bits would not stop a write; folders that are
// not the game's to remove, standing at both temporary names, block it for
// everyone.
TEST_F(SaveFileWriterTest, ABlockedWriteKeepsTheOldFileAndSaysSoWhenTheGameNextLooks) {
  tree.BlockWrites(kSaved);
  const int write = WriteSaveFileWhole(kSaved, "new\n");
  EXPECT_GT(write, 0);
  EXPECT_EQ(tree.Read(kSaved), "old\n");
  EXPECT_EQ(GetFileWriteResult(write), kWriteFailed);
  EXPECT_TRUE(fs::is_directory(At(kTemporary)));
  EXPECT_EQ(TextAfterTheWrites(), "save/config.txtが書き込めませんでした\n");
  ReportFailedSaveWrites();  // said once
  EXPECT_EQ(TakeDebugText(), "");
}

TEST_F(SaveFileWriterTest, AFolderAtTheTemporaryNameDoesNotBlockTheWrite) {
  tree.MakeDir(kTemporary);  // empty: cleared
  EXPECT_GT(WriteSaveFileWhole(kSaved, "new\n"), 0);
  EXPECT_EQ(tree.Read(kSaved), "new\n");
  EXPECT_FALSE(fs::exists(At(kTemporary)));
  tree.Write("save/config.txt.tmp/kept", "x");  // not the game's: the other name is taken
  EXPECT_GT(WriteSaveFileWhole(kSaved, "newer\n"), 0);
  EXPECT_EQ(tree.Read(kSaved), "newer\n");
  EXPECT_EQ(tree.Read("save/config.txt.tmp/kept"), "x");
  EXPECT_FALSE(fs::exists(At("save/config.txt.tmp2")));
  EXPECT_EQ(TextAfterTheWrites(), "");
}

TEST_F(SaveFileWriterTest, TheSavedFileIsReadableByAllAndWritableByItsOwner) {
  const mode_t previous = umask(0);
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "new\n"));
  umask(previous);
  struct stat status {};
  ASSERT_EQ(stat(At(kSaved).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(SaveFileWriterTest, AFileThatAlreadyHoldsTheTextIsNotWrittenAgain) {
  const auto before = fs::last_write_time(At(kSaved));
  struct stat old {};
  ASSERT_EQ(stat(At(kSaved).c_str(), &old), 0);
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "old\n"));
  struct stat now {};
  ASSERT_EQ(stat(At(kSaved).c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, old.st_ino);  // not replaced by a renamed copy
  EXPECT_EQ(fs::last_write_time(At(kSaved)), before);
  // A longer or a shorter text is written.
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "old\nand more\n"));
  EXPECT_EQ(tree.Read(kSaved), "old\nand more\n");
  EXPECT_TRUE(WriteSaveFileWhole(kSaved, "old"));
  EXPECT_EQ(tree.Read(kSaved), "old");
}

TEST(SaveFilesAtStartUp, StaleTemporaryFilesAreRemovedAndLinkTargetsKept) {
  testing_support::GameHarness harness;
  const TempTree& tree = harness.tree();
  tree.Write("outside.txt", "kept\n");
  tree.Write("save/config.txt.tmp", "3\n");
  tree.Write("save/a.tmp", "half a sa");
  tree.MakeDir("save/a.tmp2");
  std::filesystem::create_symlink(tree.root() + "/outside.txt", tree.root() + "/save/CC.txt.tmp");
  harness.Start();
  WaitForFileWrites();
  for (const char* stale :
       {"save/config.txt.tmp", "save/CC.txt.tmp", "save/a.tmp", "save/a.tmp2"}) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree.root() + "/" + stale))) << stale;
  }
  EXPECT_EQ(tree.Read("outside.txt"), "kept\n");
}

}  // namespace
