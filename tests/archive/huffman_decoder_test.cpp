// The Huffman tree and decoder on streams written by hand from the format's
// rules, on damaged streams, and on the packer's output.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_huffman.h"
#include "tests/archive/archive_fixture.h"
#include "tools/pack/huffman_encoder.h"

namespace kit {

// Found by argument-dependent look-up, so results name the look-up in words.
const char* LookupName(HuffmanLookup lookup) {
  switch (lookup) {
    case HuffmanLookup::Table:
      return "Table";
    case HuffmanLookup::LargeTable:
      return "LargeTable";
    case HuffmanLookup::BitByBit:
      return "BitByBit";
  }
  return "?";
}

void PrintTo(HuffmanLookup lookup, std::ostream* out) { *out << LookupName(lookup); }

}  // namespace kit

namespace {

using Bytes = std::vector<uint8_t>;
using kit::ArchiveHuffmanWeights;
using kit::HuffmanLookup;

// Writes header fields most significant bit first, and codes least
// significant bit first, as the format lays them out.
class StreamBuilder {
 public:
  void Field(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1, true);
  }
  void Sized(uint64_t value, int bits) {
    Field(static_cast<uint64_t>(bits - 1), 6);
    Field(value, bits);
  }
  // Every weight given as a step of (w + 1) x 2 = 16 bits from the previous.
  void Weights(const ArchiveHuffmanWeights& weights) {
    for (int v = 0; v < 256; ++v) {
      const int step = v == 0 ? weights[0] : weights[v] - weights[v - 1];
      Field(7, 3);
      Field(step < 0 ? 1 : 0, 1);
      Field(static_cast<uint64_t>(step < 0 ? -step : step), 16);
    }
    used_ = (used_ + 7) / 8 * 8;  // the codes start on a whole byte
  }
  // The path from the root to a leaf, in the order the decoder reads it.
  void Leaf(const kit::ArchiveHuffmanTree& tree, int leaf) {
    std::vector<int> bits;
    for (int node = leaf; node != kit::kArchiveHuffmanRoot; node = tree[node].parent) {
      bits.insert(bits.begin(), tree[node].bit);
    }
    for (int bit : bits) Bit(bit, false);
  }
  Bytes Take() const { return bytes_; }

 private:
  void Bit(uint64_t bit, bool fromTop) {
    if (used_ / 8 >= bytes_.size()) bytes_.push_back(0);
    const int shift = fromTop ? 7 - static_cast<int>(used_ % 8) : static_cast<int>(used_ % 8);
    bytes_[used_ / 8] |= static_cast<uint8_t>(bit << shift);
    ++used_;
  }
  Bytes bytes_;
  size_t used_ = 0;
};

ArchiveHuffmanWeights AllWeights(uint16_t weight) {
  ArchiveHuffmanWeights weights;
  weights.fill(weight);
  return weights;
}

std::string Decode(const Bytes& stream, HuffmanLookup lookup, int64_t* result = nullptr) {
  const int64_t size = kit::DecodeArchiveHuffman(stream.data(), stream.size(), nullptr, 0);
  std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  const int64_t got = kit::DecodeArchiveHuffman(stream.data(), stream.size(),
                                                reinterpret_cast<uint8_t*>(out.data()),
                                                out.size(), lookup);
  if (result != nullptr) *result = got;
  return got < 0 ? "<failed>" : out;
}

TEST(HuffmanTreeTest, EqualWeightsJoinTheLowestIndicesFirst) {
  const kit::ArchiveHuffmanTree tree = kit::BuildArchiveHuffmanTree(AllWeights(1));
  EXPECT_EQ(tree[256].child[0], 0);
  EXPECT_EQ(tree[256].child[1], 1);
  EXPECT_EQ(tree[0].parent, 256);
  EXPECT_EQ(tree[0].bit, 0);
  EXPECT_EQ(tree[1].bit, 1);
  EXPECT_EQ(tree[256].weight, 2u);
  EXPECT_EQ(tree[510].parent, -1);
  EXPECT_EQ(tree[510].weight, 256u);
}

TEST(HuffmanTreeTest, TheSmallerWeightTakesBitZeroAndZeroWeightsTakePart) {
  ArchiveHuffmanWeights weights = AllWeights(100);
  weights[7] = 5;
  weights[3] = 0;
  const kit::ArchiveHuffmanTree tree = kit::BuildArchiveHuffmanTree(weights);
  EXPECT_EQ(tree[256].child[0], 3);
  EXPECT_EQ(tree[256].child[1], 7);
  EXPECT_EQ(tree[256].weight, 5u);
}

// The tree as the format describes building it: 255 times, a scan from
// index 0 for the two lightest parentless nodes, a node replacing the
// lightest or the second only when strictly lighter.
kit::ArchiveHuffmanTree ScanForTheTwoLightest(const ArchiveHuffmanWeights& weights) {
  kit::ArchiveHuffmanTree tree;
  for (int i = 0; i < 256; ++i) tree[i].weight = weights[i];
  for (int made = 256; made <= kit::kArchiveHuffmanRoot; ++made) {
    int smallest = -1;
    int second = -1;
    for (int i = 0; i < made; ++i) {
      if (tree[i].parent != -1) continue;
      if (smallest < 0 || tree[i].weight < tree[smallest].weight) {
        second = smallest;
        smallest = i;
      } else if (second < 0 || tree[i].weight < tree[second].weight) {
        second = i;
      }
    }
    tree[made].weight = tree[smallest].weight + tree[second].weight;
    tree[made].child[0] = smallest;
    tree[made].child[1] = second;
    tree[smallest].parent = made;
    tree[smallest].bit = 0;
    tree[second].parent = made;
    tree[second].bit = 1;
  }
  return tree;
}

TEST(HuffmanTreeTest, IsTheTreeThatScanningForTheTwoLightestBuilds) {
  // Ties everywhere, few distinct weights, zeros among heavy ones, a wide
  // spread, and weights from a fixed seed.
  std::vector<ArchiveHuffmanWeights> tables = {AllWeights(0), AllWeights(0xFFFF)};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    ArchiveHuffmanWeights weights;
    uint32_t state = seed;
    for (uint16_t& weight : weights) {
      state = state * 1664525u + 1013904223u;
      const uint32_t draw = state >> 8;
      const auto fewKinds = static_cast<uint16_t>(draw % 3);
      const auto powerOrZero = static_cast<uint16_t>(draw % 4 == 0 ? 0 : 1u << (draw % 16));
      const auto spread = static_cast<uint16_t>(draw);
      weight = seed % 3 == 0 ? fewKinds : seed % 3 == 1 ? powerOrZero : spread;
    }
    tables.push_back(weights);
  }
  for (const ArchiveHuffmanWeights& weights : tables) {
    const kit::ArchiveHuffmanTree built = kit::BuildArchiveHuffmanTree(weights);
    const kit::ArchiveHuffmanTree scanned = ScanForTheTwoLightest(weights);
    for (int node = 0; node <= kit::kArchiveHuffmanRoot; ++node) {
      ASSERT_EQ(built[node].weight, scanned[node].weight) << "node " << node;
      ASSERT_EQ(built[node].parent, scanned[node].parent) << "node " << node;
      ASSERT_EQ(built[node].bit, scanned[node].bit) << "node " << node;
      ASSERT_EQ(built[node].child[0], scanned[node].child[0]) << "node " << node;
      ASSERT_EQ(built[node].child[1], scanned[node].child[1]) << "node " << node;
    }
  }
}

TEST(HuffmanHeaderTest, SizeFieldsCarryTheirOwnWidth) {
  StreamBuilder stream;
  // 001100: a 13-bit decoded size, then 5000 most significant bit first.
  stream.Field(0b001100, 6);
  stream.Field(5000, 13);
  stream.Sized(700, 10);
  stream.Weights(AllWeights(9));
  const Bytes bytes = stream.Take();
  EXPECT_EQ(bytes[0], 0b00110010);  // 001100 then the top bits of 5000 (1001110001000)
  const auto header = kit::ReadArchiveHuffmanHeader(bytes.data(), bytes.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->decodedSize, 5000u);
  EXPECT_EQ(header->codedSize, 700u);
  EXPECT_EQ(header->weights, AllWeights(9));
  EXPECT_EQ(header->codesOffset, bytes.size());
  EXPECT_FALSE(kit::ReadArchiveHuffmanHeader(bytes.data(), bytes.size() - 1));
}

TEST(HuffmanHeaderTest, WeightStepsWrapAtSixteenBits) {
  StreamBuilder stream;
  stream.Sized(0, 1);
  stream.Sized(0, 1);
  // Weight 0 first, then a step down by 1: 0xFFFF.
  stream.Field(0, 3);
  stream.Field(1, 1);  // unused for the first weight
  stream.Field(0, 2);
  stream.Field(0, 3);
  stream.Field(1, 1);
  stream.Field(1, 2);
  for (int v = 2; v < 256; ++v) stream.Field(0, 6);
  const Bytes bytes = stream.Take();
  const auto header = kit::ReadArchiveHuffmanHeader(bytes.data(), bytes.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->weights[0], 0);
  EXPECT_EQ(header->weights[1], 0xFFFF);
  EXPECT_EQ(header->weights[255], 0xFFFF);
}

TEST(HuffmanHeaderTest, SizeFieldsOfEveryWidthAreReadWhole) {
  for (int bits = 1; bits <= 64; ++bits) {
    // The top bit set, and a pattern below it.
    const uint64_t top = uint64_t{1} << (bits - 1);
    const uint64_t size = top | (0x5A5A5A5A5A5A5A5Aull & (top - 1));
    StreamBuilder stream;
    stream.Sized(size, bits);
    stream.Sized(size, bits);
    stream.Weights(AllWeights(3));
    const Bytes bytes = stream.Take();
    const auto header = kit::ReadArchiveHuffmanHeader(bytes.data(), bytes.size());
    ASSERT_TRUE(header) << bits << " bits";
    EXPECT_EQ(header->decodedSize, size) << bits << " bits";
    EXPECT_EQ(header->codedSize, size) << bits << " bits";
    EXPECT_EQ(header->weights, AllWeights(3)) << bits << " bits";
  }
}

class HuffmanLookupTest : public ::testing::TestWithParam<HuffmanLookup> {};

// With 256 equal weights the tree is balanced and each byte's code is its
// eight bits, the highest first.
TEST_P(HuffmanLookupTest, DecodesHandMadeCodes) {
  const kit::ArchiveHuffmanTree tree = kit::BuildArchiveHuffmanTree(AllWeights(1));
  const std::string text = "Lantern mist, amber light";
  StreamBuilder stream;
  stream.Sized(text.size(), 8);
  stream.Sized(text.size(), 8);
  stream.Weights(AllWeights(1));
  for (unsigned char c : text) stream.Leaf(tree, c);
  const Bytes bytes = stream.Take();
  // 'L' (0x4C = 01001100) is coded as 0,1,0,0,1,1,0,0 read from bit 0 up.
  EXPECT_EQ(bytes[bytes.size() - text.size()], 0b00110010);
  EXPECT_EQ(Decode(bytes, GetParam()), text);
}

// Fibonacci weights on the values 16..39, the rest 0: a skewed tree, each
// of those codes a bit longer than the next heavier one's.
ArchiveHuffmanWeights SkewedWeights() {
  ArchiveHuffmanWeights weights{};
  uint16_t a = 1, b = 1;
  for (int v = 16; v < 40; ++v) {
    weights[v] = a;
    const uint16_t next = static_cast<uint16_t>(a + b);
    a = b;
    b = next;
  }
  return weights;
}

// Codes of a skewed tree run past 32 bits.
TEST_P(HuffmanLookupTest, DecodesCodesLongerThan32Bits) {
  ArchiveHuffmanWeights weights = SkewedWeights();
  for (int v = 40; v < 256; ++v) weights[v] = 0xFFFF;
  const kit::ArchiveHuffmanTree tree = kit::BuildArchiveHuffmanTree(weights);
  int deepest = 0;
  int deepestLength = 0;
  for (int leaf = 0; leaf < 256; ++leaf) {
    int length = 0;
    for (int node = leaf; node != kit::kArchiveHuffmanRoot; node = tree[node].parent) ++length;
    if (length > deepestLength) {
      deepest = leaf;
      deepestLength = length;
    }
  }
  ASSERT_GT(deepestLength, 32);
  const Bytes leaves = {static_cast<uint8_t>(deepest), 200, 16, static_cast<uint8_t>(deepest),
                        39, 17};
  StreamBuilder stream;
  stream.Sized(leaves.size(), 3);
  stream.Sized(40, 6);
  stream.Weights(weights);
  for (uint8_t leaf : leaves) stream.Leaf(tree, leaf);
  EXPECT_EQ(Decode(stream.Take(), GetParam()), std::string(leaves.begin(), leaves.end()));
}

// Long enough for every table, with codes from 1 bit to far beyond any
// table mixed, so that long codes fall anywhere in the bits and in the
// rounds of look-ups.
TEST_P(HuffmanLookupTest, DecodesLongCodesScatteredAmongShortOnes) {
  ArchiveHuffmanWeights weights = SkewedWeights();
  weights[200] = 0xFFFF;
  weights[201] = 0xFFFF;
  const kit::ArchiveHuffmanTree tree = kit::BuildArchiveHuffmanTree(weights);
  Bytes leaves;
  for (uint32_t state = 7; leaves.size() < 70000;) {
    state = state * 1664525u + 1013904223u;
    const uint32_t draw = state >> 8;
    // Mostly the two short codes, now and then any leaf at all.
    leaves.push_back(static_cast<uint8_t>(draw % 16 == 0 ? draw >> 8 : 200 + draw % 2));
  }
  StreamBuilder stream;
  stream.Sized(leaves.size(), 17);
  stream.Sized(1, 1);
  stream.Weights(weights);
  for (uint8_t leaf : leaves) stream.Leaf(tree, leaf);
  EXPECT_EQ(Decode(stream.Take(), GetParam()), std::string(leaves.begin(), leaves.end()));
}

TEST_P(HuffmanLookupTest, DecodesWhatThePackerCodes) {
  std::string skewed;
  for (int v = 0, count = 1; v < 20; ++v, count = count * 3 / 2 + 1) {
    skewed.append(static_cast<size_t>(count), static_cast<char>(v * 13));
  }
  // Large with short codes (the look-ups that give several bytes), with
  // rare bytes of long codes among them.
  std::string shortCoded;
  for (uint32_t i = 0, state = 1; i < 300000; ++i) {
    state = state * 1664525u + 1013904223u;
    shortCoded.push_back(static_cast<char>(__builtin_ctz((state >> 8) | (1u << 23)) * 7));
  }
  for (const std::string& data :
       {std::string("a"), std::string(17, 'q'), std::string(18, 'q'), std::string(70000, 'x'),
        archive_testing::SampleBytes(100000), archive_testing::SampleBytes(5, 3), skewed,
        shortCoded}) {
    const Bytes coded =
        EncodeArchiveHuffman(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_EQ(Decode(coded, GetParam()), data) << data.size() << " bytes";
  }
}

TEST_P(HuffmanLookupTest, FailsWhenTheCodesEndTooSoon) {
  const std::string data = archive_testing::SampleBytes(4000);
  Bytes coded = EncodeArchiveHuffman(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  coded.resize(coded.size() - 20);
  int64_t result = 0;
  Decode(coded, GetParam(), &result);
  EXPECT_EQ(result, -1);
}

INSTANTIATE_TEST_SUITE_P(Lookups, HuffmanLookupTest,
                         ::testing::Values(HuffmanLookup::Table, HuffmanLookup::LargeTable,
                                           HuffmanLookup::BitByBit),
                         [](const ::testing::TestParamInfo<HuffmanLookup>& info) {
                           return std::string(kit::LookupName(info.param));
                         });

TEST(HuffmanDecodeTest, ASizeOfZeroDecodesNothing) {
  const Bytes coded = EncodeArchiveHuffman(nullptr, 0);
  uint8_t untouched = 0x5A;
  EXPECT_EQ(kit::DecodeArchiveHuffman(coded.data(), coded.size(), &untouched, 1), 0);
  EXPECT_EQ(untouched, 0x5A);
}

TEST(HuffmanDecodeTest, RefusesSizesTheCodesCannotHold) {
  StreamBuilder stream;
  stream.Sized(1000, 10);  // a thousand bytes from a handful of code bits
  stream.Sized(1, 1);
  stream.Weights(AllWeights(1));
  stream.Field(0xFF, 8);
  const Bytes bytes = stream.Take();
  EXPECT_EQ(kit::DecodeArchiveHuffman(bytes.data(), bytes.size(), nullptr, 0), -1);
  // And a destination smaller than the decoded size.
  const Bytes coded = EncodeArchiveHuffman(reinterpret_cast<const uint8_t*>("abc"), 3);
  uint8_t out[2];
  EXPECT_EQ(kit::DecodeArchiveHuffman(coded.data(), coded.size(), out, sizeof out), -1);
}

}  // namespace
