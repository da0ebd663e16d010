// An empty file that an archive holds LZ-coded in a keyed archive: the
// format never keys an empty file's bytes, so no way of opening may un-key
// them. The pack tool stores empty files, so this archive is made by hand
// from a packed one.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_format.h"
#include "archive/archive_key.h"
#include "archive/archive_stream.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_tree.h"
#include "tools/pack/lz_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The same text packs the archive and opens it in every case.
constexpr const char* kKeyText = "zeroKey";

// A keyed archive whose one file "e.txt" is LZ-coded with a data size of 0.
Bytes ArchiveWithEmptyCodedFile() {
  PackOptions options;
  options.keyText = kKeyText;
  // Leaving the header block uncoded means only the key's XOR has to be undone before the file
  // table can be edited.
  options.codeHeaderBlock = false;
  // The packer stores empty files, so a one-byte LZ-coded file is packed and then cut to an empty
  // one below.
  Bytes image = archive_testing::Pack({{"e.txt", "x", EntryCoding::Lz}}, options);
  const kit::ArchiveHeader header = kit::LoadArchiveHeader(image.data());
  uint8_t* block = image.data() + header.headerBlockPosition;
  const kit::ArchiveKey blockKey = kit::MakeArchiveKey(kKeyText);
  kit::ArchiveXorKey(block, header.headSize, 0, blockKey);

  const uint8_t emptyByte = 0;
  // An LZ stream for zero bytes. emptyByte exists only to give the encoder a valid pointer.
  const std::optional<Bytes> emptyStream = EncodeArchiveLz(&emptyByte, 0);
  bool patched = false;
  for (uint64_t at = header.fileTableOffset; at + kit::kArchiveFileHeadSize <= header.headSize;
       at += kit::kArchiveFileHeadSize) {
    kit::ArchiveFileHead head = kit::LoadArchiveFileHead(block + at);
    // The one file is the only non-folder head with one byte of LZ data.
    if (head.IsFolder() || head.dataSize != 1 || !head.IsLz()) continue;
    // The new stream overwrites the old data in place, so it must not be longer than the space the
    // old stream took.
    EXPECT_LE(emptyStream->size(), head.lzSize);
    head.dataSize = 0;
    head.lzSize = emptyStream->size();
    kit::StoreArchiveFileHead(head, block + at);
    // Written without a key, because the format never keys an empty file's bytes.
    std::copy(emptyStream->begin(), emptyStream->end(),
              image.begin() + static_cast<std::ptrdiff_t>(header.dataStart + head.dataAddress));
    patched = true;
    break;
  }
  EXPECT_TRUE(patched);
  kit::ArchiveXorKey(block, header.headSize, 0, blockKey);
  return image;
}

enum class Opening { File, MemoryCopy, MemoryInPlace, MemoryKeptKeyed };

struct OpeningCase {
  const char* name;
  Opening opening;
};

void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class EmptyKeyedFileTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(EmptyKeyedFileTest, OpensAsAnEmptyFile) {
  Bytes image = ArchiveWithEmptyCodedFile();
  // The untouched copy lets the end of the test check that no opening left the caller's bytes
  // changed.
  const Bytes original = image;
  testing_support::TempTree tree;
  std::unique_ptr<kit::Archive> archive;
  switch (GetParam().opening) {
    case Opening::File:
      tree.Write("z.dxa", std::string(image.begin(), image.end()));
      archive = kit::Archive::OpenFile("z.dxa", std::string(kKeyText));
      break;
    case Opening::MemoryCopy:
      archive = kit::Archive::OpenMemory(image.data(), image.size(), true, false, kKeyText);
      break;
    case Opening::MemoryInPlace:
      archive = kit::Archive::OpenMemory(image.data(), image.size(), false, false, kKeyText);
      break;
    case Opening::MemoryKeptKeyed:
      archive = kit::Archive::OpenMemory(image.data(), image.size(), false, true, kKeyText);
      break;
  }
  ASSERT_NE(archive, nullptr);
  std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(*archive, "e.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Size(), 0);
  char byte = 0;
  EXPECT_EQ(stream->Read(&byte, 1), 0u);
  // The stream is released before the archive, and both are gone before the image is compared.
  stream.reset();
  archive.reset();
  EXPECT_EQ(image, original);
}

INSTANTIATE_TEST_SUITE_P(Openings, EmptyKeyedFileTest,
                         ::testing::Values(OpeningCase{"File", Opening::File},
                                           OpeningCase{"MemoryCopy", Opening::MemoryCopy},
                                           OpeningCase{"MemoryInPlace", Opening::MemoryInPlace},
                                           OpeningCase{"MemoryKeptKeyed",
                                                       Opening::MemoryKeptKeyed}),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) {
                           // Each case's own name, which is already a valid gtest name.
                           return std::string(info.param.name);
                         });

}  // namespace
