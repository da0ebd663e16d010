#include "tools/pack/huffman_encoder.h"

#include <algorithm>
#include <array>

#include "archive/archive_huffman_tree.h"

namespace {

using kit::ArchiveHuffmanTree;
using kit::ArchiveHuffmanWeights;
using kit::kArchiveHuffmanLeaves;
using kit::kArchiveHuffmanRoot;

// A path from the root: a skewed tree is up to 255 levels deep, so codes
// are kept as bit arrays rather than in one machine word.
struct Code {
  std::array<uint64_t, 4> bits{};  // bit k: the k-th step from the root
  int length = 0;
};

int BitLength(uint64_t value) {
  int length = 0;
  while (value != 0) {
    ++length;
    value >>= 1;
  }
  return length;
}

// Header fields, most significant bit first.
class HeaderWriter {
 public:
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit((value >> i) & 1);
  }
  // A size: its width less one in 6 bits, then the value.
  void PutSized(uint64_t value) {
    const int width = std::max(1, BitLength(value));
    Put(static_cast<uint64_t>(width - 1), 6);
    Put(value, width);
  }
  // 3 bits w, a sign bit, then the amount in (w + 1) x 2 bits.
  void PutWeightStep(bool negative, uint64_t amount) {
    const int w = std::max(0, (BitLength(amount) + 1) / 2 - 1);
    Put(static_cast<uint64_t>(w), 3);
    Put(negative ? 1 : 0, 1);
    Put(amount, (w + 1) * 2);
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void PutBit(uint64_t bit) {
    if (used_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<uint8_t>(bit << (7 - used_ % 8));
    ++used_;
  }
  std::vector<uint8_t> bytes_;
  uint64_t used_ = 0;
};

ArchiveHuffmanWeights WeightsFor(const std::array<uint64_t, kArchiveHuffmanLeaves>& counts) {
  const uint64_t most = *std::max_element(counts.begin(), counts.end());
  ArchiveHuffmanWeights weights{};
  for (int v = 0; v < kArchiveHuffmanLeaves; ++v) {
    if (most <= 0xFFFF) {
      weights[v] = static_cast<uint16_t>(counts[v]);
    } else if (counts[v] != 0) {
      // Scaled into 16 bits; a byte that occurs keeps a weight of at least 1.
      weights[v] = static_cast<uint16_t>(std::max<uint64_t>(
          1, static_cast<uint64_t>(static_cast<unsigned __int128>(counts[v]) * 0xFFFF / most)));
    }
  }
  return weights;
}

std::array<Code, kArchiveHuffmanLeaves> CodesOf(const ArchiveHuffmanTree& tree) {
  std::array<Code, kArchiveHuffmanLeaves> codes;
  for (int leaf = 0; leaf < kArchiveHuffmanLeaves; ++leaf) {
    int steps[kArchiveHuffmanRoot];
    int depth = 0;
    for (int node = leaf; node != kArchiveHuffmanRoot; node = tree[node].parent) {
      steps[depth++] = tree[node].bit;
    }
    Code& code = codes[leaf];
    code.length = depth;
    for (int k = 0; k < depth; ++k) {
      if (steps[depth - 1 - k] != 0) code.bits[k / 64] |= uint64_t{1} << (k % 64);
    }
  }
  return codes;
}

}  // namespace

std::vector<uint8_t> EncodeArchiveHuffman(const uint8_t* data, size_t size) {
  std::array<uint64_t, kArchiveHuffmanLeaves> counts{};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  const ArchiveHuffmanWeights weights = WeightsFor(counts);
  const std::array<Code, kArchiveHuffmanLeaves> codes =
      CodesOf(kit::BuildArchiveHuffmanTree(weights));

  uint64_t codeBits = 0;
  for (int v = 0; v < kArchiveHuffmanLeaves; ++v) codeBits += counts[v] * codes[v].length;

  HeaderWriter header;
  header.PutSized(size);
  header.PutSized((codeBits + 7) / 8);
  header.PutWeightStep(false, weights[0]);
  for (int v = 1; v < kArchiveHuffmanLeaves; ++v) {
    const int step = static_cast<int>(weights[v]) - static_cast<int>(weights[v - 1]);
    header.PutWeightStep(step < 0, static_cast<uint64_t>(step < 0 ? -step : step));
  }
  std::vector<uint8_t> out = header.Take();

  // The codes, least significant bit of each byte first.
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>((codeBits + 7) / 8), 0);
  uint64_t position = 0;
  for (size_t i = 0; i < size; ++i) {
    const Code& code = codes[data[i]];
    for (int k = 0; k < code.length; ++k, ++position) {
      const uint64_t bit = (code.bits[k / 64] >> (k % 64)) & 1;
      out[start + position / 8] |= static_cast<uint8_t>(bit << (position % 8));
    }
  }
  return out;
}
