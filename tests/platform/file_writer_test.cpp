// The kit's writer thread, as the game uses it: the writes of one file apply
// in the order given, a read waits for the writes of its file, stopping the
// kit finishes every write, a failure is told by the write's ticket and once
// in the list the game takes, and a file whose refused contents could not
// be moved aside is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { StopKit(); }

  static int Write(const char* path, const std::string& bytes, int flags = 0) {
    return WriteFileWhole(path, bytes.data(), static_cast<int>(bytes.size()), flags);
  }
  // The file as the kit reads it, after its writes.
  static std::string Read(const char* path) {
    std::string bytes(1 << 20, '\0');
    const int length = ReadFileWhole(path, bytes.data(), static_cast<int>(bytes.size()));
    return length == kFileMissing ? "(missing)" : bytes.substr(0, length);
  }
  // The file as it is on the disk now, writes pending or not.
  std::string OnDisk(const char* path) const {
    std::ifstream in(fs::path(tree.root()) / path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : "(none)";
  }
  static std::vector<std::string> Failures() {
    std::vector<std::string> paths;
    char path[64];
    while (TakeFailedFileWrite(path, sizeof path) == 1) paths.push_back(path);
    return paths;
  }

  testing_support::TempTree tree;
};

TEST_F(FileWriterTest, WritesOfOneFileApplyInTheOrderGiven) {
  tree.Write("save/x", "start");
  Write("save/x", "one");
  Write("save/y", "other file");
  KeepFileAs("save/x", "save/x.bad");
  Write("save/x", "two", kWriteIfMissing);  // nothing there once "one" is kept
  Write("save/x", "three", kWriteIfMissing);
  for (int i = 0; i < 50; ++i) Write("save/z", std::to_string(i));
  WaitForFileWrites();
  EXPECT_EQ(OnDisk("save/x.bad"), "one");
  EXPECT_EQ(OnDisk("save/x"), "two");
  EXPECT_EQ(OnDisk("save/y"), "other file");
  EXPECT_EQ(OnDisk("save/z"), "49");
  EXPECT_EQ(Failures(), std::vector<std::string>{});
}

TEST_F(FileWriterTest, AReadWaitsForTheWritesOfItsFile) {
  // Large enough that its write and sync take a while.
  const std::string big(4 << 20, 'b');
  const std::string other(4 << 20, 'o');
  for (int round = 0; round < 4; ++round) {
    const std::string& bytes = round % 2 == 0 ? big : other;
    Write("save/x", bytes);
    std::string read(bytes.size() + 1, '\0');
    ASSERT_EQ(ReadFileWhole("save/x", read.data(), static_cast<int>(read.size())),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(read.compare(0, bytes.size(), bytes), 0) << round;
  }
  EXPECT_EQ(Read("save/none"), "(missing)");
}

TEST_F(FileWriterTest, StoppingTheKitFinishesEveryWrite) {
  const std::vector<std::string> paths = {"save/a", "save/b", "save/c", "save/d"};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& path : paths) Write(path.c_str(), path + std::to_string(round));
  }
  StopKit();
  for (const std::string& path : paths) EXPECT_EQ(OnDisk(path.c_str()), path + "2");
}

TEST_F(FileWriterTest, AnotherKitInPlaceFinishesTheWritesOfTheLastOne) {
  Write("save/a", "handed over");
  headless::Install();
  EXPECT_EQ(OnDisk("save/a"), "handed over");
}

// A relative path names the file in the folder current when it was handed
// over, whatever the current folder is when the thread comes to it.
TEST_F(FileWriterTest, AWriteLandsInTheFolderOfItsCaller) {
  const std::string big(4 << 20, 'b');
  Write("save/slow", big);
  Write("save/x", "here");
  {
    testing_support::TempTree elsewhere;  // the current folder meanwhile
    WaitForFileWrites();
    EXPECT_FALSE(fs::exists(fs::path(elsewhere.root()) / "save/x"));
  }
  EXPECT_EQ(OnDisk("save/x"), "here");
}

TEST_F(FileWriterTest, AFailureIsToldByItsTicketAndOnceInTheList) {
  tree.Write("blocker", "a file where a folder has to be");
  const int failed = Write("blocker/x", "lost");
  const int done = Write("save/x", "kept");
  WaitForFileWrites();
  EXPECT_EQ(GetFileWriteResult(failed), kWriteFailed);
  EXPECT_EQ(GetFileWriteResult(done), kWriteDone);
  EXPECT_EQ(Failures(), std::vector<std::string>{"blocker/x"});
  EXPECT_EQ(Failures(), std::vector<std::string>{});
  EXPECT_EQ(GetFileWriteResult(done + 1), kWriteUnknown);
  EXPECT_EQ(GetFileWriteResult(0), kWriteUnknown);
  EXPECT_EQ(WriteFileWhole(nullptr, "x", 1), -1);
  EXPECT_EQ(WriteFileWhole("save/x", nullptr, 1), -1);
  EXPECT_EQ(KeepFileAs("save/x", ""), -1);
}

TEST_F(FileWriterTest, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  tree.Write("save/x", "refused");
  tree.Write("save/x.bad/kept", "not the game's");
  const int keep = KeepFileAs("save/x", "save/x.bad");
  const int write = Write("save/x", "new");
  const int create = Write("save/x", "fresh", kWriteIfMissing);
  WaitForFileWrites();
  EXPECT_EQ(GetFileWriteResult(keep), kWriteFailed);
  EXPECT_EQ(GetFileWriteResult(write), kWriteFailed);
  EXPECT_EQ(GetFileWriteResult(create), kWriteDone);  // something is there: nothing to do
  EXPECT_EQ(OnDisk("save/x"), "refused");
  EXPECT_EQ(Failures(), (std::vector<std::string>{"save/x.bad", "save/x"}));

  // Once it is kept, writes go ahead again.
  fs::remove_all(fs::path(tree.root()) / "save/x.bad");
  KeepFileAs("save/x", "save/x.bad");
  Write("save/x", "new");
  EXPECT_EQ(Read("save/x"), "new");
  EXPECT_EQ(Read("save/x.bad"), "refused");
}

TEST_F(FileWriterTest, NothingToKeepIsDoneAndUnfinishedWritesAreRemoved) {
  EXPECT_GT(KeepFileAs("save/none", "save/none.bad"), 0);
  tree.Write("save/x.tmp", "half");
  tree.Write("save/x.tmp2/kept", "not the game's");
  tree.MakeDir("save/y.tmp2");
  RemoveUnfinishedWrites("save/x");
  RemoveUnfinishedWrites("save/y");
  WaitForFileWrites();
  EXPECT_FALSE(fs::exists(fs::path(tree.root()) / "save/x.tmp"));
  EXPECT_EQ(OnDisk("save/x.tmp2/kept"), "not the game's");
  EXPECT_FALSE(fs::exists(fs::path(tree.root()) / "save/y.tmp2"));
  EXPECT_FALSE(fs::exists(fs::path(tree.root()) / "save/none.bad"));
  EXPECT_EQ(Failures(), std::vector<std::string>{});
}

}  // namespace
