#include "archive/archive_huffman.h"

#include <array>
#include <cstring>

namespace kit {
namespace {

constexpr int kTableBits = 11;

// Header fields, most significant bit first; every read is bounded.
class HeaderBits {
 public:
  HeaderBits(const uint8_t* bytes, size_t size) : bytes_(bytes), bits_(uint64_t{size} * 8) {}

  bool Read(int count, uint64_t* value) {
    if (bits_ - position_ < static_cast<uint64_t>(count)) return false;
    uint64_t result = 0;
    for (int i = 0; i < count; ++i, ++position_) {
      result = (result << 1) | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
    }
    *value = result;
    return true;
  }

  size_t WholeBytesUsed() const { return static_cast<size_t>((position_ + 7) / 8); }

 private:
  const uint8_t* bytes_;
  uint64_t bits_;
  uint64_t position_ = 0;
};

// A size field: 6 bits giving its width less one, then the value.
bool ReadSized(HeaderBits& bits, uint64_t* value) {
  uint64_t width = 0;
  return bits.Read(6, &width) && bits.Read(static_cast<int>(width) + 1, value);
}

// Where the next kTableBits bits (the first in bit 0) lead from the root:
// as many whole codes as fit, up to kTableSymbols of them, or, when the first
// code is longer than the table, the node the bits reach.
constexpr int kTableSymbols = 4;

struct TableEntry {
  uint8_t symbols[kTableSymbols] = {};
  uint8_t count = 0;        // whole codes; 0 when the first is longer
  uint8_t length = 0;       // bits of those codes, or kTableBits
  uint8_t firstLength = 0;  // bits of the first code alone
  int16_t node = 0;         // count 0: the node reached
};

using Table = std::array<TableEntry, 1 << kTableBits>;

Table BuildTable(const ArchiveHuffmanTree& tree) {
  Table table;
  for (int index = 0; index < (1 << kTableBits); ++index) {
    TableEntry& entry = table[index];
    int used = 0;
    while (entry.count < kTableSymbols) {
      int node = kArchiveHuffmanRoot;
      int length = 0;
      while (node >= kArchiveHuffmanLeaves && used + length < kTableBits) {
        node = tree[node].child[(index >> (used + length)) & 1];
        ++length;
      }
      if (node >= kArchiveHuffmanLeaves) {
        if (entry.count == 0) {
          entry.node = static_cast<int16_t>(node);
          used = length;
        }
        break;
      }
      entry.symbols[entry.count++] = static_cast<uint8_t>(node);
      if (entry.count == 1) entry.firstLength = static_cast<uint8_t>(length);
      used += length;
    }
    entry.length = static_cast<uint8_t>(used);
  }
  return table;
}

}  // namespace

std::optional<ArchiveHuffmanHeader> ReadArchiveHuffmanHeader(const uint8_t* source,
                                                             size_t sourceSize) {
  if (source == nullptr) return std::nullopt;
  HeaderBits bits(source, sourceSize);
  ArchiveHuffmanHeader header;
  if (!ReadSized(bits, &header.decodedSize) || !ReadSized(bits, &header.codedSize)) {
    return std::nullopt;
  }
  uint16_t previous = 0;
  for (int value = 0; value < kArchiveHuffmanLeaves; ++value) {
    uint64_t width = 0;
    uint64_t sign = 0;
    uint64_t amount = 0;
    if (!bits.Read(3, &width) || !bits.Read(1, &sign) ||
        !bits.Read(static_cast<int>(width + 1) * 2, &amount)) {
      return std::nullopt;
    }
    // The first weight is given whole (its sign bit is unused); the others
    // as steps from the one before, wrapping at 16 bits.
    uint16_t weight = static_cast<uint16_t>(amount);
    if (value > 0) {
      weight = sign != 0 ? static_cast<uint16_t>(previous - amount)
                         : static_cast<uint16_t>(previous + amount);
    }
    header.weights[value] = weight;
    previous = weight;
  }
  header.codesOffset = bits.WholeBytesUsed();
  return header;
}

int64_t DecodeArchiveHuffman(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                             size_t destinationSize, HuffmanLookup lookup) {
  const std::optional<ArchiveHuffmanHeader> header = ReadArchiveHuffmanHeader(source, sourceSize);
  if (!header) return -1;
  const uint8_t* codes = source + header->codesOffset;
  const uint64_t codeBits = uint64_t{sourceSize - header->codesOffset} * 8;
  // Every decoded byte takes at least one bit.
  if (header->decodedSize > codeBits || header->decodedSize > INT64_MAX) return -1;
  const auto decoded = static_cast<size_t>(header->decodedSize);
  if (destination == nullptr || decoded == 0) return static_cast<int64_t>(decoded);
  if (destinationSize < decoded) return -1;

  const ArchiveHuffmanTree tree = BuildArchiveHuffmanTree(header->weights);
  const auto table = BuildTable(tree);
  uint64_t position = 0;
  auto nextBit = [&]() { return (codes[position / 8] >> (position % 8)) & 1; };
  // Goes on from `node` one bit at a time; false when the codes run out.
  auto walk = [&](int node, size_t out) {
    while (node >= kArchiveHuffmanLeaves) {
      if (position == codeBits) return false;
      node = tree[node].child[nextBit()];
      ++position;
    }
    destination[out] = static_cast<uint8_t>(node);
    return true;
  };

  size_t out = 0;
  if (lookup == HuffmanLookup::Table) {
    // While 64 bits remain, one load serves several look-ups, each of which
    // may give several bytes.
    while (decoded - out >= kTableSymbols && codeBits - position >= 64) {
      uint64_t window = 0;
      std::memcpy(&window, codes + position / 8, sizeof window);
      window >>= position % 8;
      int available = 64 - static_cast<int>(position % 8);
      while (available >= kTableBits && decoded - out >= kTableSymbols) {
        const TableEntry& entry = table[window & ((1u << kTableBits) - 1)];
        window >>= entry.length;
        available -= entry.length;
        position += entry.length;
        if (entry.count > 0) {
          std::memcpy(destination + out, entry.symbols, kTableSymbols);
          out += entry.count;
          continue;
        }
        // A code longer than the table: the window is left behind.
        if (!walk(entry.node, out++)) return -1;
        break;
      }
    }
  }
  // The last bytes (or all of them bit by bit) without reading past the codes.
  const size_t codeBytes = static_cast<size_t>(codeBits / 8);
  for (; out < decoded; ++out) {
    int node = kArchiveHuffmanRoot;
    if (lookup == HuffmanLookup::Table && codeBits - position >= kTableBits) {
      const size_t byte = static_cast<size_t>(position / 8);
      uint32_t bits = codes[byte] | (uint32_t{codes[byte + 1]} << 8);
      if (byte + 2 < codeBytes) bits |= uint32_t{codes[byte + 2]} << 16;
      const TableEntry& entry = table[(bits >> (position % 8)) & ((1u << kTableBits) - 1)];
      if (entry.count > 0) {
        node = entry.symbols[0];
        position += entry.firstLength;
      } else {
        node = entry.node;
        position += entry.length;
      }
    }
    if (!walk(node, out)) return -1;
  }
  return static_cast<int64_t>(decoded);
}

}  // namespace kit
