// The archive format as the packer writes it and the reader finds it: name
// entries, look-ups, code pages, keys, and damaged archives.
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <ostream>

#include "archive/archive_stream.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/temp_tree.h"

namespace {

using archive_testing::FixtureFile;
using archive_testing::Pack;
using archive_testing::PackToString;
using archive_testing::ReadAll;
using Bytes = std::vector<uint8_t>;

// The bytes vector is destroyed when this returns. Tests using the result rely on the true third
// argument making the archive hold bytes of its own.
std::unique_ptr<kit::Archive> OpenCopy(Bytes bytes, const std::optional<std::string>& key = {}) {
  return kit::Archive::OpenMemory(bytes.data(), bytes.size(), true, false, key);
}

// The contents of `path` inside the archive, or "<missing>".
std::string Contents(const kit::Archive& archive, const std::string& path) {
  std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(archive, path);
  // "<missing>" doubles as an expected value in the lookup cases, so no packed file may hold
  // exactly that text.
  return stream ? ReadAll(*stream) : "<missing>";
}

// Files without a coding are stored. "script/MISSING" is a file, so lookups must not treat it as a
// folder. The other files use LZ, Huffman and stored coding in folders one and two deep.
const std::vector<FixtureFile> kTree = {
    {"script/basecamp.txt", "camp", EntryCoding::Lz},
    {"script/MISSING", "a file, not a folder"},
    {"img/bg/street.png", "png bytes", EntryCoding::Huffman},
    {"top.txt", "top"},
};

TEST(ArchiveNameTest, NamesArePaddedToWholeWordsWithTheirByteSum) {
  PackOptions options;
  options.codeHeaderBlock = false;  // the tables can be read straight from the bytes
  const Bytes bytes = Pack({{"ABCD", "1"}, {"abc", "2"}}, options);
  // The header is never coded, and with codeHeaderBlock off and no key text the block can be read
  // in place.
  const kit::ArchiveHeader header = kit::LoadArchiveHeader(bytes.data());
  const uint8_t* block = bytes.data() + header.headerBlockPosition;
  struct Expected {
    uint16_t units;
    uint16_t sum;
    std::string padded;
    std::string asGiven;
  };
  // Entry 0 is the root's own; the two files follow in name order.
  const Expected expected[] = {{2, 'A' + 'B' + 'C' + 'D', std::string("ABCD\0\0\0\0", 8), "ABCD"},
                               {1, 'A' + 'B' + 'C', std::string("ABC\0", 4), "abc"}};
  // File heads are 72 bytes apart, and entry i + 1 is the file in expected[i]. Each name holds a
  // 16-bit count of 4-byte units, a 16-bit byte sum of the upper-cased name, that name zero-padded
  // to whole units, then the name as given, zero-terminated. "ABCD" needs 2 units, because a full
  // word of 4 letters still takes a zero unit, and its sum is 65 + 66 + 67 + 68 = 266. "abc" fits
  // in 1 unit with sum 198.
  for (int i = 0; i < 2; ++i) {
    const kit::ArchiveFileHead head =
        kit::LoadArchiveFileHead(block + header.fileTableOffset + (i + 1) * 72);
    const uint8_t* name = block + head.nameOffset;
    EXPECT_EQ(kit::LoadLe16(name), expected[i].units);
    EXPECT_EQ(kit::LoadLe16(name + 2), expected[i].sum);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 4), expected[i].padded.size()),
              expected[i].padded);
    EXPECT_STREQ(reinterpret_cast<const char*>(name + 4 + expected[i].padded.size()),
                 expected[i].asGiven.c_str());
  }
  std::unique_ptr<kit::Archive> archive = OpenCopy(bytes);
  ASSERT_NE(archive, nullptr);
  // Both lookups use the opposite case to the packed name and still find the file.
  EXPECT_EQ(Contents(*archive, "abcd"), "1");
  EXPECT_EQ(Contents(*archive, "ABC"), "2");
}

struct LookupCase {
  const char* path;
  const char* expected;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class ArchiveLookupTest : public ::testing::TestWithParam<LookupCase> {};

// Packs and opens a fresh archive for each path, so no case depends on another.
TEST_P(ArchiveLookupTest, FindsFilesIgnoringCaseAndNeverFolders) {
  std::unique_ptr<kit::Archive> archive = OpenCopy(Pack(kTree));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Contents(*archive, GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ArchiveLookupTest,
    ::testing::Values(LookupCase{"script/basecamp.txt", "camp"},
                      LookupCase{"SCRIPT\\BASECAMP.TXT", "camp"},
                      LookupCase{"Script/BaseCamp.Txt", "camp"},
                      LookupCase{"img/bg/street.png", "png bytes"},
                      LookupCase{"top.txt", "top"},
                      LookupCase{"/top.txt", "top"},  // an empty folder name is the root
                      LookupCase{"script/MISSING", "a file, not a folder"},
                      LookupCase{"script/MISSING/a.txt", "<missing>"},
                      LookupCase{"script", "<missing>"},
                      LookupCase{"img/bg", "<missing>"},
                      LookupCase{"basecamp.txt", "<missing>"},
                      LookupCase{"script/basecamp.txt/", "<missing>"},
                      LookupCase{"", "<missing>"}),
    [](const ::testing::TestParamInfo<LookupCase>& info) {
      // Letters and digits are kept and everything else becomes '_'. The index prefix keeps names
      // unique and non-empty, so the empty path becomes "12_".
      std::string name;
      for (const char* c = info.param.path; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return std::to_string(info.index) + "_" + name;
    });

TEST(ArchiveNameTest, JapaneseNamesAreHeldInCodePage932) {
  std::unique_ptr<kit::Archive> archive =
      OpenCopy(Pack({{"台詞/はじめ.txt", "せりふ", EntryCoding::Lz}}));
  ASSERT_NE(archive, nullptr);
  // The extension is looked up in upper case, so case is ignored in the ASCII part of a multi-byte
  // name.
  EXPECT_EQ(Contents(*archive, "台詞/はじめ.TXT"), "せりふ");
}

TEST(ArchiveNameTest, AnUnlistedCodePageIsReadAs932) {
  testing_support::TempTree tree;
  Bytes bytes = Pack({{"台詞.txt", "x"}});
  // Header bytes 40 to 43 hold the code page. A value the reader does not list must be read as
  // 932, and names still match.
  kit::StoreLe32(bytes.data() + 40, 32765);
  tree.Write("a.dxa", std::string(bytes.begin(), bytes.end()));
  std::unique_ptr<kit::Archive> archive = kit::Archive::OpenFile("a.dxa", std::nullopt);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->codePage(), 932);
  EXPECT_EQ(Contents(*archive, "台詞.txt"), "x");
}

TEST(ArchiveKeyingTest, ReadsWithTheKeyItWasPackedWith) {
  PackOptions keyed;
  keyed.keyText = "theKey";
  const Bytes bytes = Pack(kTree, keyed);
  std::unique_ptr<kit::Archive> right = OpenCopy(bytes, std::string("theKey"));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(Contents(*right, "script/basecamp.txt"), "camp");
  // A wrong key makes the header block unreadable: the open fails.
  EXPECT_EQ(OpenCopy(bytes, std::string("another")), nullptr);
  EXPECT_EQ(OpenCopy(bytes), nullptr);
}

TEST(ArchiveKeyingTest, TheDefaultKeyTextStandsInForAnUnsetKey) {
  PackOptions keyed;
  keyed.keyText = std::string(kit::kDefaultArchiveKeyText);
  // Opened with no key at all: an unset key behaves exactly like the default key text.
  std::unique_ptr<kit::Archive> archive = OpenCopy(Pack(kTree, keyed));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Contents(*archive, "top.txt"), "top");
}

TEST(ArchiveKeyingTest, KeyTextsAreCutTo63Bytes) {
  PackOptions keyed;
  keyed.keyText = std::string(63, 'k');
  // Packed with 63 'k's and opened with 80. Only the first 63 bytes of the key text count, so the
  // two keys match.
  std::unique_ptr<kit::Archive> archive = OpenCopy(Pack(kTree, keyed), std::string(80, 'k'));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Contents(*archive, "img/bg/street.png"), "png bytes");
}

TEST(ArchiveKeyingTest, AnArchiveMarkedNotKeyedIgnoresTheKey) {
  std::unique_ptr<kit::Archive> archive = OpenCopy(Pack(kTree), std::string("anything"));
  ASSERT_NE(archive, nullptr);
  EXPECT_FALSE(archive->keyed());
  EXPECT_EQ(Contents(*archive, "script/basecamp.txt"), "camp");
}

TEST(ArchiveKeyingTest, FileKeysFollowTheFilesPathInsideTheArchive) {
  PackOptions keyed;
  keyed.keyText = "k3y!";
  std::unique_ptr<kit::Archive> archive = OpenCopy(Pack(kTree, keyed), std::string("k3y!"));
  ASSERT_NE(archive, nullptr);
  const std::optional<kit::Archive::Entry> entry = archive->FindFileEntry("img/bg/street.png");
  ASSERT_TRUE(entry);
  // The key text, the name, then the folders from the innermost outward.
  EXPECT_EQ(archive->BuildFileKeyText(*entry), "k3y!STREET.PNGBGIMG");
}

TEST(ArchiveMemoryTest, TheCallersImageIsGivenBackAsItWas) {
  PackOptions keyed;
  keyed.keyText = "memory";
  const Bytes original = Pack(kTree, keyed);
  for (const bool keepKeyed : {false, true}) {
    Bytes image = original;
    {
      std::unique_ptr<kit::Archive> archive = kit::Archive::OpenMemory(
          image.data(), image.size(), false, keepKeyed, std::string("memory"));
      ASSERT_NE(archive, nullptr);
      EXPECT_EQ(archive->imageKeyed(), keepKeyed);
      EXPECT_EQ(image != original, !keepKeyed) << "un-keyed in place unless kept keyed";
      EXPECT_EQ(Contents(*archive, "top.txt"), "top");
      EXPECT_EQ(Contents(*archive, "script/basecamp.txt"), "camp");
    }
    EXPECT_EQ(image, original);
  }
}

// Damage of every kind fails the open or the file, never more; the
// sanitizer build checks that nothing is read out of bounds on the way.
class DamagedArchiveTest : public ::testing::Test {
 protected:
  // Three files, one per folder depth, each with a different coding: LZ plus Huffman, LZ alone,
  // and stored.
  static std::vector<FixtureFile> Files() {
    return {{"a.txt", archive_testing::SampleBytes(3000), EntryCoding::LzHuffman},
            {"d/b.txt", archive_testing::SampleBytes(700, 2), EntryCoding::Lz},
            {"d/e/c.txt", "stored bytes"}};
  }
  static Bytes Fresh(bool codedHeader) {
    PackOptions options;
    options.keyText = "damage";
    options.codeHeaderBlock = codedHeader;
    return Pack(Files(), options);
  }

  // What reading every file of a damaged archive came to.
  struct Outcome {
    int opened = 0;  // files whose stream opened
    int intact = 0;  // of them, read back exactly as packed
    // Every opened stream gave exactly the size it announced, no byte more.
    bool withinSize = true;
  };

  // Reads the file to its end; false when it gives more or less than its size.
  static bool ReadWithinSize(kit::ArchiveStream& stream, std::string* bytes) {
    *bytes = ReadAll(stream, 97);
    // The 97-byte chunks do not line up with any size these files use, so short and final reads
    // get checked.
    return static_cast<int64_t>(bytes->size()) == stream.Size();
  }

  // Opens the bytes from memory and from a file and reads every file.
  static Outcome ReadEverything(const Bytes& bytes) {
    testing_support::TempTree tree;
    tree.Write("x.dxa", std::string(bytes.begin(), bytes.end()));
    // The images outlive the archives made on them.
    Bytes unkeyedInPlace = bytes;
    Bytes keptKeyed = bytes;
    std::vector<std::unique_ptr<kit::Archive>> archives;
    archives.push_back(kit::Archive::OpenFile("x.dxa", std::string("damage")));
    archives.push_back(kit::Archive::OpenMemory(unkeyedInPlace.data(), unkeyedInPlace.size(),
                                                false, false, std::string("damage")));
    archives.push_back(kit::Archive::OpenMemory(keptKeyed.data(), keptKeyed.size(), false, true,
                                                std::string("damage")));
    Outcome outcome;
    for (const auto& archive : archives) {
      // A failed open simply contributes no files.
      if (!archive) continue;
      for (const FixtureFile& file : Files()) {
        if (std::unique_ptr<kit::ArchiveStream> stream =
                kit::ArchiveStream::Open(*archive, file.path)) {
          std::string read;
          // ReadWithinSize is called first so every stream is read even after an earlier one broke
          // the rule.
          outcome.withinSize = ReadWithinSize(*stream, &read) && outcome.withinSize;
          ++outcome.opened;
          if (read == file.bytes) ++outcome.intact;
        }
      }
    }
    return outcome;
  }
};

TEST_F(DamagedArchiveTest, AnIntactArchiveReadsEverywhere) {
  for (const bool coded : {true, false}) {
    const Outcome outcome = ReadEverything(Fresh(coded));
    // Three openings × three files.
    EXPECT_EQ(outcome.opened, 9);
    EXPECT_EQ(outcome.intact, 9);
    EXPECT_TRUE(outcome.withinSize);
  }
}

// The header block lies at the end: any cut takes part of it, so the open fails.
TEST_F(DamagedArchiveTest, TruncatedArchivesFailCleanly) {
  for (const bool coded : {true, false}) {
    const Bytes whole = Fresh(coded);
    // The step grows by about a sixteenth of the length: every size up to 16, then 18, 20 and so
    // on (for example 32 is followed by 35). Large archives stay cheap, and no cut ever reaches
    // the whole length.
    for (size_t size = 0; size < whole.size(); size += 1 + size / 16) {
      EXPECT_EQ(ReadEverything(Bytes(whole.begin(), whole.begin() + size)).opened, 0)
          << size << " of " << whole.size() << " bytes, header block coded: " << coded;
    }
  }
}

TEST_F(DamagedArchiveTest, WrongMagicOrVersionFailsTheOpen) {
  for (const size_t at : {0, 1, 2, 3}) {
    Bytes bytes = Fresh(true);
    // Only the low bit of each of the first four bytes is flipped.
    bytes[at] ^= 0x01;
    EXPECT_EQ(ReadEverything(bytes).opened, 0) << "byte " << at;
  }
}

TEST_F(DamagedArchiveTest, OffsetsOutOfRangeFailTheOpenOrTheFile) {
  struct Patch {
    size_t at;  // within the header
    uint64_t value;
    bool failsOpen;
  };
  // The field at 4 is four bytes wide and the others eight, hence the split below. 1u << 30 lies
  // far beyond these small archives. The last three patches use small in-range values that may let
  // the open pass.
  for (const Patch patch : {Patch{4, 0xFFFFFFF0, true}, Patch{8, 1u << 30, true},
                            Patch{16, 1u << 30, true}, Patch{24, 1u << 30, true},
                            Patch{32, 1u << 30, true}, Patch{16, 64, false},
                            Patch{32, 0, false}, Patch{8, 0, false}}) {
    for (const bool coded : {true, false}) {
      Bytes bytes = Fresh(coded);
      if (patch.at == 4) {
        kit::StoreLe32(bytes.data() + patch.at, static_cast<uint32_t>(patch.value));
      } else {
        kit::StoreLe64(bytes.data() + patch.at, patch.value);
      }
      const Outcome outcome = ReadEverything(bytes);
      if (patch.failsOpen) {
        EXPECT_EQ(outcome.opened, 0) << patch.at << " = " << patch.value;
      } else {
        // The open may pass, but the damage costs files, and what does open
        // never gives more than its size.
        EXPECT_LT(outcome.intact, 9) << patch.at << " = " << patch.value;
        EXPECT_TRUE(outcome.withinSize) << patch.at << " = " << patch.value;
      }
    }
  }
}

// Every field of every table entry set to values that point nowhere.
TEST_F(DamagedArchiveTest, DamagedTableEntriesAreNotFound) {
  PackOptions options;
  // No key text and an uncoded header block, so the tables can be patched straight in the file's
  // bytes.
  options.codeHeaderBlock = false;
  const Bytes clean = Pack({{"a.txt", archive_testing::SampleBytes(3000), EntryCoding::LzHuffman},
                            {"d/b.txt", "b", EntryCoding::Lz},
                            {"d/e/c.txt", "stored bytes"}},
                           options);
  const kit::ArchiveHeader header = kit::LoadArchiveHeader(clean.data());
  const size_t block = header.headerBlockPosition;
  const size_t tables = block + header.fileTableOffset;
  int lost = 0;  // damages after which some file is no longer found
  // Overwrites each 8-byte word from the file table to the end of the file with values that point
  // nowhere. 72 is one entry's size, and ~0 − 71 is 72 short of the top of the range.
  for (size_t at = tables; at + 8 <= clean.size(); at += 8) {
    for (const uint64_t value : {uint64_t{0}, uint64_t{72}, uint64_t{1} << 40, ~uint64_t{0},
                                 ~uint64_t{0} - 71}) {
      Bytes bytes = clean;
      kit::StoreLe64(bytes.data() + at, value);
      testing_support::TempTree tree;
      tree.Write("x.dxa", std::string(bytes.begin(), bytes.end()));
      std::unique_ptr<kit::Archive> archive = kit::Archive::OpenFile("x.dxa", std::nullopt);
      // A damage that fails the open also counts as lost.
      if (!archive) {
        ++lost;
        continue;
      }
      bool allFound = true;
      for (const char* path : {"a.txt", "d/b.txt", "d/e/c.txt"}) {
        std::unique_ptr<kit::ArchiveStream> stream = kit::ArchiveStream::Open(*archive, path);
        allFound = allFound && stream != nullptr;
        if (!stream) continue;
        std::string read;
        EXPECT_TRUE(ReadWithinSize(*stream, &read)) << path << " at " << at;
        // A stored file's bytes lie within the archive.
        if (std::string(path) == "d/e/c.txt") {
          EXPECT_LE(read.size(), bytes.size());
        }
      }
      if (!allFound) ++lost;
    }
  }
  // Most entry fields locate something; damaging them loses the file.
  EXPECT_GT(lost, 0);
}

TEST_F(DamagedArchiveTest, SingleByteFlipsNeverCrash) {
  const Bytes clean = Fresh(true);
  for (size_t at = 0; at < clean.size(); at += 3) {
    Bytes bytes = clean;
    // The flipped bits change with the position. When 0x5A + at is a multiple of 256, as at 678,
    // the byte is left as it is.
    bytes[at] ^= static_cast<uint8_t>(0x5A + at);
    // The outcome is not checked: the test only requires that reading completes.
    ReadEverything(bytes);
  }
}

}  // namespace
