// Key derivation and keying, against values worked out by hand from the
// format's rules. The CRC is anchored on the standard check value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_key.h"

namespace {

using kit::ArchiveKey;

uint32_t Crc(const std::string& text) {
  return kit::ArchiveCrc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The key made of two CRCs: four bytes of the first, three of the second.
ArchiveKey KeyOf(uint32_t first, uint32_t second) {
  return {static_cast<uint8_t>(first), static_cast<uint8_t>(first >> 8),
          static_cast<uint8_t>(first >> 16), static_cast<uint8_t>(first >> 24),
          static_cast<uint8_t>(second), static_cast<uint8_t>(second >> 8),
          static_cast<uint8_t>(second >> 16)};
}

TEST(ArchiveKeyTest, CrcIsTheStandardOne) {
  EXPECT_EQ(Crc("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc(""), 0u);
}

TEST(ArchiveKeyTest, EvenBytesMakeTheFirstCrcAndOddBytesTheSecond) {
  // Both halves of this text are "123456789".
  EXPECT_EQ(kit::MakeArchiveKey("112233445566778899"),
            (ArchiveKey{0x26, 0x39, 0xF4, 0xCB, 0x26, 0x39, 0xF4}));
  // Of five bytes, 0, 2 and 4 go first and 1 and 3 second.
  EXPECT_EQ(kit::MakeArchiveKey("abcde"), KeyOf(Crc("ace"), Crc("bd")));
}

TEST(ArchiveKeyTest, ShortTextsAreExtendedWithTheDefaultKeyText) {
  const std::string defaultText(kit::kDefaultArchiveKeyText);
  ASSERT_EQ(defaultText.size(), 8u);
  EXPECT_EQ(kit::MakeArchiveKey("xy"), kit::MakeArchiveKey("xy" + defaultText));
  EXPECT_EQ(kit::MakeArchiveKey(""), kit::MakeArchiveKey(defaultText));
  // Four bytes are used as they are.
  EXPECT_EQ(kit::MakeArchiveKey("wxyz"), KeyOf(Crc("wy"), Crc("xz")));
}

TEST(ArchiveKeyTest, KeyPositionsRunModuloSeven) {
  const ArchiveKey key = {1, 2, 4, 8, 16, 32, 64};
  std::vector<uint8_t> bytes(9, 0);
  kit::ArchiveXorKey(bytes.data(), bytes.size(), 12, key);  // 12 mod 7 = 5
  EXPECT_EQ(bytes, (std::vector<uint8_t>{32, 64, 1, 2, 4, 8, 16, 32, 64}));
  // Long runs too: byte i takes key[(position + i) mod 7].
  std::vector<uint8_t> run(300, 0);
  kit::ArchiveXorKey(run.data(), run.size(), 1000, key);
  for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(run[i], key[(1000 + i) % 7]) << i;
  // XOR twice gives the bytes back, whatever the split.
  kit::ArchiveXorKey(bytes.data(), 4, 12, key);
  kit::ArchiveXorKey(bytes.data() + 4, 5, 16, key);
  EXPECT_EQ(bytes, std::vector<uint8_t>(9, 0));
}

}  // namespace
