// The code tree of the archives' Huffman coding, built the same way by the
// decoder and the packer: 256 leaves weighted by a 16-bit table, merged two
// lightest first (ties go to the lower index) into nodes 256..510.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

constexpr int kArchiveHuffmanLeaves = 256;
constexpr int kArchiveHuffmanRoot = 510;

struct ArchiveHuffmanNode {
  uint64_t weight = 0;
  int parent = -1;
  int child[2] = {-1, -1};
  int bit = 0;  // the bit that leads here from the parent
};

using ArchiveHuffmanTree = std::array<ArchiveHuffmanNode, kArchiveHuffmanRoot + 1>;
using ArchiveHuffmanWeights = std::array<uint16_t, kArchiveHuffmanLeaves>;

ArchiveHuffmanTree BuildArchiveHuffmanTree(const ArchiveHuffmanWeights& weights);

}  // namespace kit
