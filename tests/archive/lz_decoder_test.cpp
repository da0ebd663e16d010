// The LZ decoder on small streams written by hand from the format's rules,
// on damaged streams, and on the packer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_lz.h"
#include "tests/archive/archive_fixture.h"
#include "tools/pack/lz_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stream: header (decoded size, stored size, escape) and the codes.
Bytes Stream(uint32_t decoded, uint8_t escape, const Bytes& codes) {
  const uint32_t stored = static_cast<uint32_t>(9 + codes.size());
  Bytes out = {static_cast<uint8_t>(decoded), static_cast<uint8_t>(decoded >> 8),
               static_cast<uint8_t>(decoded >> 16), static_cast<uint8_t>(decoded >> 24),
               static_cast<uint8_t>(stored), static_cast<uint8_t>(stored >> 8), 0, 0, escape};
  // Reserving first also keeps GCC 12 from a false -Warray-bounds on the insert.
  out.reserve(out.size() + codes.size());
  out.insert(out.end(), codes.begin(), codes.end());
  return out;
}

struct LzCase {
  const char* name;
  Bytes stream;
  std::string expected;  // ignored when the stream is damaged
  bool damaged;
};

void PrintTo(const LzCase& c, std::ostream* out) { *out << c.name; }

class LzDecodeTest : public ::testing::TestWithParam<LzCase> {};

TEST_P(LzDecodeTest, DecodesOrRefuses) {
  const LzCase& c = GetParam();
  Bytes out(c.expected.size() + 64, 0xEE);
  const int64_t result = kit::DecodeArchiveLz(c.stream.data(), c.stream.size(), out.data(),
                                              c.damaged ? out.size() : c.expected.size());
  if (c.damaged) {
    EXPECT_EQ(result, -1);
    return;
  }
  ASSERT_EQ(result, static_cast<int64_t>(c.expected.size()));
  EXPECT_EQ(std::string(out.begin(), out.begin() + result), c.expected);
  EXPECT_EQ(out[c.expected.size()], 0xEE) << "wrote past the decoded size";
  // Without a destination only the size is reported.
  EXPECT_EQ(kit::DecodeArchiveLz(c.stream.data(), c.stream.size(), nullptr, 0), result);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LzDecodeTest,
    ::testing::Values(
        LzCase{"EscapeTwiceIsTheEscapeByte", Stream(2, 0x10, {0x41, 0x10, 0x10}), "A\x10", false},
        // 0x11 lies above the escape 0x10, so the code is 0x10: length 2 + 4,
        // one distance byte (1 + 1 = 2).
        LzCase{"CodeAboveEscapeIsLowered", Stream(8, 0x10, {'A', 'B', 0x10, 0x11, 0x01}),
               "ABABABAB", false},
        // Code 0x30: length 6 + 4; distance 0 + 1 repeats the last byte.
        LzCase{"DistanceOneRepeatsTheLastByte", Stream(11, 0x10, {0x41, 0x10, 0x31, 0x00}),
               std::string(11, 'A'), false},
        // Code 0x04 (below the escape, taken as it is): bit 2 adds a length
        // byte, field (0 | 1 << 5) + 4 = 36.
        LzCase{"ExtraLengthByte", Stream(37, 0xF0, {'x', 0xF0, 0x04, 0x01, 0x00}),
               std::string(37, 'x'), false},
        // Code 0x01: length 0 + 4, two distance bytes (0x0001 + 1 = 2).
        LzCase{"TwoDistanceBytes", Stream(6, 0x10, {'A', 'B', 0x10, 0x01, 0x01, 0x00}),
               "ABABAB", false},
        LzCase{"NoCodesNoOutput", Stream(0, 0x00, {}), "", false},
        LzCase{"MatchBeforeTheStart", Stream(6, 0x10, {'A', 0x10, 0x11, 0x01}), "", true},
        LzCase{"FourDistanceBytesAreUnused", Stream(5, 0x10, {'A', 0x10, 0x03, 0, 0, 0, 0}), "",
               true},
        LzCase{"EscapeAtTheEnd", Stream(1, 0x10, {'A', 0x10}), "", true},
        LzCase{"DistanceCutShort", Stream(6, 0x10, {'A', 'B', 0x10, 0x12, 0x01}), "", true},
        LzCase{"CodesEndBeforeTheSize", Stream(5, 0x10, {'A', 'B'}), "", true},
        LzCase{"CodesGoBeyondTheSize", Stream(1, 0x10, {'A', 'B'}), "", true},
        LzCase{"MatchBeyondTheSize", Stream(4, 0x10, {'A', 0x10, 0x31, 0x00}), "", true}),
    [](const ::testing::TestParamInfo<LzCase>& info) { return info.param.name; });

TEST(LzDecodeTest, RefusesHeadersThatCannotBeRight) {
  const Bytes ok = Stream(2, 0x10, {0x41, 0x42});
  // Cut short: fewer bytes than the header, or than the stored size says.
  EXPECT_EQ(kit::DecodeArchiveLz(ok.data(), 8, nullptr, 0), -1);
  EXPECT_EQ(kit::DecodeArchiveLz(ok.data(), ok.size() - 1, nullptr, 0), -1);
  // A stored size below the header's own 9 bytes.
  Bytes small = ok;
  small[4] = 8;
  EXPECT_EQ(kit::DecodeArchiveLz(small.data(), small.size(), nullptr, 0), -1);
  // Two code bytes can never give a billion bytes.
  Bytes huge = ok;
  huge[3] = 0x40;
  EXPECT_EQ(kit::DecodeArchiveLz(huge.data(), huge.size(), nullptr, 0), -1);
  // A destination smaller than the decoded size.
  uint8_t one = 0;
  EXPECT_EQ(kit::DecodeArchiveLz(ok.data(), ok.size(), &one, 1), -1);
}

TEST(LzDecodeTest, DecodesWhatThePackerCodes) {
  for (const std::string& data :
       {std::string(), std::string("a"), std::string(20000, '\0'), std::string(9000, 'z'),
        archive_testing::SampleBytes(200000), archive_testing::SampleBytes(3000, 7)}) {
    const std::optional<Bytes> coded =
        EncodeArchiveLz(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ASSERT_TRUE(coded);
    std::string out(data.size(), '\0');
    ASSERT_EQ(kit::DecodeArchiveLz(coded->data(), coded->size(),
                                   reinterpret_cast<uint8_t*>(out.data()), out.size()),
              static_cast<int64_t>(data.size()));
    EXPECT_EQ(out, data);
  }
}

// Bytes from a fixed seed with no repeats worth coding, like the bodies of
// compressed pictures and sounds.
std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Noise with a copy of its own first bytes in the middle, coded and decoded
// back; returns how many code bytes the copy saved over coding every byte
// as a literal.
int64_t SavingOnARepeat(size_t repeatLength) {
  const std::string head = Noise(1000, 1);
  const std::string data = head + head.substr(0, repeatLength) + Noise(1000, 2);
  const std::optional<Bytes> coded =
      EncodeArchiveLz(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  EXPECT_TRUE(coded);
  if (!coded) return 0;
  std::string out(data.size(), '\0');
  EXPECT_EQ(kit::DecodeArchiveLz(coded->data(), coded->size(),
                                 reinterpret_cast<uint8_t*>(out.data()), out.size()),
            static_cast<int64_t>(data.size()));
  EXPECT_EQ(out, data);
  const auto escapes = std::count(data.begin(), data.end(), static_cast<char>((*coded)[8]));
  const auto allLiteral = static_cast<int64_t>(kit::kArchiveLzHeaderSize + data.size()) + escapes;
  return allLiteral - static_cast<int64_t>(coded->size());
}

// A match inside a literal run costs the decoder a match and a second run:
// a repeat that saves a few bytes is not worth it, a long one is.
TEST(LzDecodeTest, PackerCodesOnlyRepeatsThatPayForTheirDecoding) {
  EXPECT_EQ(SavingOnARepeat(8), 0) << "an 8-byte repeat saves 4 code bytes";
  EXPECT_GE(SavingOnARepeat(200), 190);
}

}  // namespace
