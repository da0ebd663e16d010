/*
 * Tests the kit's file access on real files written through a TempTree, then opened by relative
 * path. The tests cover path resolution regardless of case and separators, refusal of missing
 * paths and folders, reads and seeks on the plain stream, and a substitute access installed in
 * place of the plain one.
 */
#include "platform/file_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <ostream>

#include "tests/support/temp_tree.h"

namespace {

using kit::CurrentFileAccess;
using kit::ResolvePlainPath;

std::string ReadAll(kit::FileStream& stream) {
  // The buffer is sized from Size() and then cut to what Read returned, so a short read leaves no
  // trailing zeros.
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  return bytes;
}

struct ResolveCase {
  const char* asked;
  const char* found;  // empty: no such file or folder
};

// GoogleTest prints a case through this when a parameterised test fails.
void PrintTo(const ResolveCase& c, std::ostream* out) { *out << '"' << c.asked << "\" finds \"" << c.found << '"'; }

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {
 protected:
  void SetUp() override {
    tree.Write("Trial/Img/Box.png", "box");
    // Two names that differ only in case.
    tree.Write("data/A.txt", "upper");
    // On a file system that ignores case, this write lands on the same file as the one above.
    tree.Write("data/a.txt", "lower");
  }
  testing_support::TempTree tree;
};

TEST_P(ResolveTest, FindsThePathAsItIsOnDisk) {
  EXPECT_EQ(ResolvePlainPath(GetParam().asked), GetParam().found);
}

// The cases cover backslashes and doubled slashes as separators, and a folder resolving like a
// file. When case-insensitive matching finds several names, the exact one is preferred, else the
// lowest in byte order ('A' before 'a'). A path running through a file finds nothing, and neither
// does the empty path.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTest,
    ::testing::Values(ResolveCase{"Trial/Img/Box.png", "Trial/Img/Box.png"},
                      ResolveCase{"trial/img/box.PNG", "Trial/Img/Box.png"},
                      ResolveCase{"trial\\IMG\\box.png", "Trial/Img/Box.png"},
                      ResolveCase{"trial//img/box.png", "Trial/Img/Box.png"},
                      ResolveCase{"TRIAL/img", "Trial/Img"},
                      ResolveCase{"data/a.txt", "data/a.txt"},  // the exact name wins
                      ResolveCase{"DATA/A.TXT", "data/A.txt"},  // else the first in byte order
                      ResolveCase{"trial/img/missing.png", ""},
                      ResolveCase{"trial/img/box.png/x", ""},
                      ResolveCase{"", ""}));

TEST(FileAccessTest, OpensFilesWhateverTheCaseAndSeparators) {
  testing_support::TempTree tree;
  tree.Write("Trial/Script/First.txt", "hello");
  std::unique_ptr<kit::FileStream> stream = CurrentFileAccess().Open("trial\\script\\first.TXT");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Size(), 5);
  EXPECT_EQ(ReadAll(*stream), "hello");
}

TEST(FileAccessTest, RefusesMissingFilesAndFolders) {
  testing_support::TempTree tree;
  tree.MakeDir("trial/img");
  EXPECT_EQ(CurrentFileAccess().Open("trial/missing.txt"), nullptr);
  // A folder opens to nothing, whether asked in its own case or another.
  EXPECT_EQ(CurrentFileAccess().Open("trial/img"), nullptr);
  EXPECT_EQ(CurrentFileAccess().Open("Trial"), nullptr);
  EXPECT_FALSE(kit::ReadWholeFile("trial/img"));
}

TEST(FileAccessTest, ReadReturnsWhatIsThere) {
  testing_support::TempTree tree;
  tree.Write("f.bin", "0123456789");
  std::unique_ptr<kit::FileStream> stream = CurrentFileAccess().Open("f.bin");
  ASSERT_NE(stream, nullptr);
  // From position 7, only 3 of the 10 bytes remain, so a 20-byte read returns 3 and leaves the
  // position at 10. The next read returns 0.
  ASSERT_TRUE(stream->Seek(7, 0));
  char bytes[20] = {};
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "789");
  EXPECT_EQ(stream->Tell(), 10);
  EXPECT_EQ(stream->Read(bytes, sizeof bytes), 0u);
}

// Byte-at-a-time reads (the line reader's) are served from a block read
// ahead, large ones straight from the file; mixed with seeks both ways, the
// bytes are the file's.
TEST(FileAccessTest, SmallAndLargeReadsMixedWithSeeksGiveTheFilesBytes) {
  testing_support::TempTree tree;
  std::string content;
  // Bytes cycle through the alphabet in steps of 7, so a read from the wrong offset shows up as
  // different letters.
  for (int i = 0; i < 10000; ++i) content += static_cast<char>('a' + (i * 7) % 26);
  tree.Write("big.bin", content);
  std::unique_ptr<kit::FileStream> stream = CurrentFileAccess().Open("big.bin");
  ASSERT_NE(stream, nullptr);

  std::string got;
  char byte = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(stream->Read(&byte, 1), 1u);
    got += byte;
  }
  // 5 single bytes plus 6000 make the first 6005 bytes.
  std::string large(6000, '\0');
  ASSERT_EQ(stream->Read(large.data(), large.size()), large.size());
  got += large;
  EXPECT_EQ(got, content.substr(0, 6005));

  // Back into the block read at the start, then past its end.
  ASSERT_TRUE(stream->Seek(4090, 0));
  std::string across(12, '\0');
  ASSERT_EQ(stream->Read(across.data(), across.size()), across.size());
  EXPECT_EQ(across, content.substr(4090, 12));

  // Five from the end is 9995, so a 100-byte read can return only the last 5.
  ASSERT_TRUE(stream->Seek(-5, 2));
  std::string tail(100, '\0');
  ASSERT_EQ(stream->Read(tail.data(), tail.size()), 5u);
  EXPECT_EQ(tail.substr(0, 5), content.substr(9995));
  EXPECT_EQ(stream->Tell(), 10000);
}

struct SeekCase {
  int64_t offset;
  int origin;
  int64_t expected;  // -1: refused, the position stays at 4
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.offset << " from " << c.origin << " gives " << c.expected; }

class SeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekTest, StaysWithinTheFile) {
  testing_support::TempTree tree;
  tree.Write("f.bin", "0123456789");
  std::unique_ptr<kit::FileStream> stream = CurrentFileAccess().Open("f.bin");
  ASSERT_NE(stream, nullptr);
  // Starting at 4 lets a refused seek be told apart by the position staying 4.
  ASSERT_TRUE(stream->Seek(4, 0));
  const SeekCase& c = GetParam();
  EXPECT_EQ(stream->Seek(c.offset, c.origin), c.expected >= 0);
  EXPECT_EQ(stream->Tell(), c.expected >= 0 ? c.expected : 4);
  // The bytes are '0'..'9', so reading one byte proves where the seek landed. Position 10 is the
  // end and has no byte to read.
  if (c.expected >= 0 && c.expected < 10) {
    char byte = 0;
    ASSERT_EQ(stream->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, '0' + c.expected);
  }
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The cases check both boundaries of each origin: 10 from the start is the end and allowed, while
// 11 or -1 are refused. From 4, -4 reaches 0 and -5 is refused. The kMax and kMin cases would
// overflow a plain sum, and origin 3 is unknown.
INSTANTIATE_TEST_SUITE_P(Positions, SeekTest,
                         ::testing::Values(SeekCase{0, 0, 0}, SeekCase{10, 0, 10},
                                           SeekCase{11, 0, -1}, SeekCase{-1, 0, -1},
                                           SeekCase{3, 1, 7}, SeekCase{-4, 1, 0},
                                           SeekCase{-5, 1, -1}, SeekCase{-3, 2, 7},
                                           SeekCase{1, 2, -1}, SeekCase{kMax, 1, -1},
                                           SeekCase{kMin, 2, -1}, SeekCase{kMax, 2, -1},
                                           SeekCase{0, 3, -1}));

// A file access standing in for the plain one, as packed archives will.
class OneFileAccess : public kit::FileAccess {
 public:
  std::unique_ptr<kit::FileStream> Open(const std::string& path) override {
    // Only "packed.txt" opens, and it is read from real.txt through a separate plain access. So
    // real.txt under its own name is hidden while this access is installed.
    return path == "packed.txt" ? kit::MakePlainFileAccess()->Open("real.txt") : nullptr;
  }
};

TEST(FileAccessTest, ReadsGoThroughTheInstalledAccessUntilItIsRemoved) {
  testing_support::TempTree tree;
  tree.Write("real.txt", "inside");
  kit::InstallFileAccess(std::make_unique<OneFileAccess>());
  // Both reads are taken before the plain access comes back. That way, an ASSERT that returns
  // early still leaves the plain access installed for later tests.
  const auto packed = kit::ReadWholeFile("packed.txt");
  const bool realVisible = kit::ReadWholeFile("real.txt").has_value();
  kit::InstallFileAccess(nullptr);
  ASSERT_TRUE(packed);
  EXPECT_EQ(std::string(packed->begin(), packed->end()), "inside");
  EXPECT_FALSE(realVisible);
  EXPECT_TRUE(kit::ReadWholeFile("real.txt"));
}

}  // namespace
