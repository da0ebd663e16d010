// Reading files inside archives: every coding, keyed or not, from a file or
// from memory, whole, in pieces and from an offset; and the stream's
// read, seek and end-of-file rules.
#include "archive/archive_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_tree.h"

namespace {

using archive_testing::FixtureFile;
using archive_testing::ReadAll;
using archive_testing::SampleBytes;
using Bytes = std::vector<uint8_t>;

// The four ways SetUp opens the packed image: written to a file and opened by name, or handed to
// OpenMemory with its third and fourth arguments set to (true, false), (false, false) or (false,
// true). ArchiveMemoryTest in archive_test.cpp shows that the fourth argument decides whether the
// caller's image stays keyed while the archive is open.
enum class Opening { File, MemoryCopy, MemoryInPlace, MemoryKeptKeyed };

// One test parameter. Every file in Files() uses this coding. Keyed packs and opens with
// "streamKey". huffmanKilobytes goes straight to PackOptions, where 255 marks the whole-file case
// and 1 the partly coded case.
struct Source {
  EntryCoding coding;
  bool keyed;
  uint8_t huffmanKilobytes;
  Opening opening;
};

// Indexes the name arrays by enum value, so their order must match the enumerator order of
// EntryCoding and Opening. For example, {LzHuffman, true, 1, MemoryInPlace} gives
// "LzHuffmanPartKeyedMemoryInPlace".
std::string NameOf(const Source& source) {
  const char* codings[] = {"Stored", "Lz", "Huffman", "LzHuffman"};
  const char* openings[] = {"File", "MemoryCopy", "MemoryInPlace", "MemoryKeptKeyed"};
  std::string name = codings[static_cast<int>(source.coding)];
  // Any value other than 255 counts as partial. AllSources only uses 255 and 1.
  if (source.huffmanKilobytes != 255) name += "Part";
  name += source.keyed ? "Keyed" : "Plain";
  return name + openings[static_cast<int>(source.opening)];
}

// gtest test names must be unique and made of letters, digits and underscores. NameOf builds only
// letters, and every Source from AllSources differs in a field that changes the name.
std::string Describe(const ::testing::TestParamInfo<Source>& info) { return NameOf(info.param); }

// Found by argument-dependent lookup, so gtest failure messages show the same name as the test
// instead of the struct's raw bytes.
void PrintTo(const Source& source, std::ostream* out) { *out << NameOf(source); }

// The files every case reads, all with the case's coding.
std::vector<FixtureFile> Files(EntryCoding coding) {
  // The same list both packs the archive and gives the expected contents. It covers two samples
  // with different seeds, a short text, a one-byte file and an empty file, at three folder depths.
  return {{"big.bin", SampleBytes(10000), coding},
          {"sub/small.txt", "small", coding},
          {"sub/deep/one.txt", "1", coding},
          {"sub/empty.txt", "", coding},
          {"sub/noise.bin", SampleBytes(5000, 9), coding}};
}

class ArchiveStreamTest : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    const Source& source = GetParam();
    PackOptions options;
    if (source.keyed) options.keyText = "streamKey";
    options.huffmanKilobytes = source.huffmanKilobytes;
    image_ = archive_testing::Pack(Files(source.coding), options);
    const std::optional<std::string> key =
        source.keyed ? std::optional<std::string>("streamKey") : std::nullopt;
    switch (source.opening) {
      case Opening::File:
        tree_.Write("a.dxa", std::string(image_.begin(), image_.end()));
        archive_ = kit::Archive::OpenFile("a.dxa", key);
        break;
      case Opening::MemoryCopy:
        archive_ = kit::Archive::OpenMemory(image_.data(), image_.size(), true, false, key);
        break;
      case Opening::MemoryInPlace:
        archive_ = kit::Archive::OpenMemory(image_.data(), image_.size(), false, false, key);
        break;
      case Opening::MemoryKeptKeyed:
        archive_ = kit::Archive::OpenMemory(image_.data(), image_.size(), false, true, key);
        break;
    }
    // A failed ASSERT in SetUp ends the test before its body runs, so test bodies can dereference
    // archive_.
    ASSERT_NE(archive_, nullptr);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT only works in functions returning void.
  // Callers ASSERT on the result themselves.
  std::unique_ptr<kit::ArchiveStream> Open(const std::string& path) {
    std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(*archive_, path);
    EXPECT_NE(stream, nullptr) << path;
    return stream;
  }

  // Members are destroyed in reverse order: archive_ goes first, then image_, then the temporary
  // tree, so the archive never outlives the bytes or the file it reads.
  testing_support::TempTree tree_;
  Bytes image_;
  std::unique_ptr<kit::Archive> archive_;
};

TEST_P(ArchiveStreamTest, ReadsEveryFileWholeAndInPieces) {
  for (const FixtureFile& file : Files(GetParam().coding)) {
    // The 20000-byte chunk exceeds the largest file (10000 bytes), so that case reads each file in
    // one call. The 7-byte chunk divides neither 10000 nor 5000, so its last read is short (4 and
    // 2 bytes).
    for (const size_t chunk : {size_t{1}, size_t{7}, size_t{4096}, size_t{20000}}) {
      // A fresh stream for each chunk size, so every read starts at offset 0.
      std::unique_ptr<kit::ArchiveStream> stream = Open(file.path);
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->Size(), static_cast<int64_t>(file.bytes.size()));
      EXPECT_EQ(ReadAll(*stream, chunk), file.bytes) << file.path << " in pieces of " << chunk;
      // ReadAll ends on a read that returns nothing. StreamRulesTest shows that only such a read
      // sets Eof to -1.
      EXPECT_EQ(stream->Eof(), -1);
    }
  }
}

TEST_P(ArchiveStreamTest, ReadsFromAnOffsetWhatAWholeReadGivesThere) {
  const std::string expected = SampleBytes(10000);
  std::unique_ptr<kit::ArchiveStream> stream = Open("big.bin");
  ASSERT_NE(stream, nullptr);
  // The offsets go out of order: 9999 is the last byte, and the jump back to 3 after it checks
  // that a backward seek in a coded stream gives the same bytes as a whole read.
  for (const int64_t offset : {100, 9999, 3, 5000}) {
    stream->Seek(offset, 0);
    EXPECT_EQ(stream->Tell(), offset);
    EXPECT_EQ(ReadAll(*stream, 333), expected.substr(static_cast<size_t>(offset)));
  }
}

// 4 codings × 2 key settings × 4 openings gives 32 whole cases. Huffman and LzHuffman each add 8
// partial ones, for 48 in all.
std::vector<Source> AllSources() {
  std::vector<Source> sources;
  for (const EntryCoding coding : {EntryCoding::Stored, EntryCoding::Lz, EntryCoding::Huffman,
                                   EntryCoding::LzHuffman}) {
    for (const bool keyed : {false, true}) {
      for (const Opening opening : {Opening::File, Opening::MemoryCopy, Opening::MemoryInPlace,
                                    Opening::MemoryKeptKeyed}) {
        sources.push_back({coding, keyed, 255, opening});
        // Partly coded: only what passes through the Huffman coder changes.
        if (coding == EntryCoding::Huffman || coding == EntryCoding::LzHuffman) {
          sources.push_back({coding, keyed, 1, opening});
        }
      }
    }
  }
  return sources;
}

INSTANTIATE_TEST_SUITE_P(Sources, ArchiveStreamTest, ::testing::ValuesIn(AllSources()), Describe);

class StreamRulesTest : public ::testing::Test {
 protected:
  // A keyed archive ("rules") holding one stored ten-byte file, "0123456789", opened from a file.
  // The archive is kept in archive_ so it outlives the returned stream. On a failed open it
  // returns null and lets the caller's ASSERT stop the test.
  std::unique_ptr<kit::ArchiveStream> Stored10() {
    PackOptions options;
    options.keyText = "rules";
    tree_.Write("r.dxa", archive_testing::PackToString({{"ten.txt", "0123456789"}}, options));
    archive_ = kit::Archive::OpenFile("r.dxa", std::string("rules"));
    EXPECT_NE(archive_, nullptr);
    return archive_ ? kit::ArchiveStream::Open(*archive_, "ten.txt") : nullptr;
  }

  testing_support::TempTree tree_;
  std::unique_ptr<kit::Archive> archive_;
};

TEST_F(StreamRulesTest, ReadsStopAtTheEndAndThenSetTheFlag) {
  std::unique_ptr<kit::ArchiveStream> stream = Stored10();
  ASSERT_NE(stream, nullptr);
  char buffer[4];
  EXPECT_EQ(stream->Read(buffer, 4), 4u);
  EXPECT_EQ(stream->Read(buffer, 4), 4u);
  // 10 bytes read 4 at a time give 4, 4, then the remaining 2.
  EXPECT_EQ(stream->Read(buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(stream->Eof(), 0) << "reaching the end is not reading past it";
  // The flag goes to -1 only once a read at the end returns 0. A second such read also returns 0.
  EXPECT_EQ(stream->Read(buffer, 4), 0u);
  EXPECT_EQ(stream->Eof(), -1);
  EXPECT_EQ(stream->Read(buffer, 4), 0u);
  // Seeking back clears the end flag and the whole file reads again.
  stream->Seek(0, 0);
  EXPECT_EQ(stream->Eof(), 0);
  EXPECT_EQ(ReadAll(*stream), "0123456789");
}

TEST_F(StreamRulesTest, SeeksAreClampedToTheFile) {
  std::unique_ptr<kit::ArchiveStream> stream = Stored10();
  ASSERT_NE(stream, nullptr);
  struct SeekCase {
    int64_t offset;
    int origin;
    int64_t expected;
  };
  // Each case starts where the previous one left off, so the order matters. From position 4: -5
  // from the start clamps to 0, 5 from the end clamps to 10, -3 from the end gives 7, +2 from 7
  // gives 9, -100 clamps to 0, and INT64_MAX from 0 gives 10. INT64_MIN from the end clamps to 0.
  // The last case, 10 + INT64_MAX, overflows int64 if simply added, so the expected 10 needs the
  // clamp to hold without that sum.
  stream->Seek(4, 0);
  for (const SeekCase c : {SeekCase{-5, 0, 0}, SeekCase{5, 2, 10}, SeekCase{-3, 2, 7},
                           SeekCase{2, 1, 9}, SeekCase{-100, 1, 0}, SeekCase{INT64_MAX, 1, 10},
                           SeekCase{INT64_MIN, 2, 0}, SeekCase{INT64_MAX, 2, 10}}) {
    stream->Seek(c.offset, c.origin);
    EXPECT_EQ(stream->Tell(), c.expected) << c.offset << " from " << c.origin;
  }
}

TEST_F(StreamRulesTest, AShortArchiveFileGivesTheBytesThatAreThere) {
  const std::string bytes = SampleBytes(10000);
  tree_.Write("r.dxa", archive_testing::PackToString({{"big.bin", bytes}}));
  archive_ = kit::Archive::OpenFile("r.dxa", std::nullopt);
  ASSERT_NE(archive_, nullptr);
  std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(*archive_, "big.bin");
  ASSERT_NE(stream, nullptr);
  // The file is cut short under the open stream, 4000 bytes into the entry.
  std::filesystem::resize_file(std::filesystem::path(tree_.root()) / "r.dxa",
                               kit::kArchiveHeaderSize + 4000);
  std::string read(10000, '\0');
  EXPECT_EQ(stream->Read(read.data(), 3000), 3000u);
  // Asking for 7000 bytes past 3000 gives only the 1000 still in the file, and the position stops
  // at 4000.
  EXPECT_EQ(stream->Read(read.data() + 3000, 7000), 1000u);
  EXPECT_EQ(stream->Tell(), 4000);
  EXPECT_EQ(read.substr(0, 4000), bytes.substr(0, 4000));
}

// K = 1: a 5000-byte file is rebuilt from its coded first and last KiB and
// its 2952 uncoded middle bytes; a file of 2048 bytes or less is coded whole.
TEST(PartialHuffmanTest, OnlyTheHeadAndTailAreCoded) {
  const std::string big = SampleBytes(5000, 4);
  // 2048 bytes is exactly twice K = 1 KiB, the largest size that is coded whole.
  const std::string edge = SampleBytes(2048, 5);
  PackOptions options;
  options.huffmanKilobytes = 1;
  Bytes image = archive_testing::Pack(
      {{"big.bin", big, EntryCoding::Huffman}, {"edge.bin", edge, EntryCoding::Huffman}}, options);
  std::unique_ptr<kit::Archive> archive =
      kit::Archive::OpenMemory(image.data(), image.size(), false, false, std::nullopt);
  ASSERT_NE(archive, nullptr);
  const auto bigEntry = archive->FindFileEntry("big.bin");
  const auto edgeEntry = archive->FindFileEntry("edge.bin");
  ASSERT_TRUE(bigEntry && edgeEntry);
  // 5000 − 2 × 1024 = 2952 uncoded bytes are stored after the coded head and tail.
  EXPECT_EQ(kit::ArchiveStoredSize(bigEntry->head, 1), bigEntry->head.huffmanSize + 2952);
  EXPECT_EQ(kit::ArchiveStoredSize(edgeEntry->head, 1), edgeEntry->head.huffmanSize);
  // The middle lies uncoded right after the coded stream.
  const size_t middle = kit::kArchiveHeaderSize + bigEntry->head.dataAddress +
                        bigEntry->head.huffmanSize;
  // Bytes 1024 to 3975 of the original appear in the image as they are.
  EXPECT_EQ(std::string(image.begin() + middle, image.begin() + middle + 2952),
            big.substr(1024, 2952));
  std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(*archive, "big.bin");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(*stream), big);
  stream = kit::ArchiveStream::Open(*archive, "edge.bin");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(*stream), edge);
}

}  // namespace
