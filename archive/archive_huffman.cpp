#include "archive/archive_huffman.h"

#include <array>
#include <cstring>

namespace kit {
namespace {

constexpr int kTableBits = 9;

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

struct TableEntry {
  int16_t node = 0;
  uint8_t length = 0;  // bits consumed to reach it
};

// Entry i: where the next 9 bits (the first in bit 0) lead from the root,
// stopping at a leaf when one comes first.
std::array<TableEntry, 1 << kTableBits> BuildTable(const ArchiveHuffmanTree& tree) {
  std::array<TableEntry, 1 << kTableBits> table;
  for (int index = 0; index < (1 << kTableBits); ++index) {
    int node = kArchiveHuffmanRoot;
    int length = 0;
    while (node >= kArchiveHuffmanLeaves && length < kTableBits) {
      node = tree[node].child[(index >> length) & 1];
      ++length;
    }
    table[index] = {static_cast<int16_t>(node), static_cast<uint8_t>(length)};
  }
  return table;
}

// Where the codes are short, one look-up of kWideTableBits bits gives up to
// kWideSymbols whole codes; an entry with none leaves the look-up to the
// one-code table.
constexpr int kWideTableBits = 12;
constexpr int kWideSymbols = 4;
constexpr size_t kWideTableFrom = 256 * 1024;  // decoded bytes, to pay for the table
constexpr double kShortCodeBits = 6.0;         // average code length

struct WideEntry {
  uint8_t symbols[kWideSymbols] = {};
  uint8_t count = 0;
  uint8_t length = 0;  // bits of those codes
};

using WideTable = std::array<WideEntry, 1 << kWideTableBits>;

void BuildWideTable(const ArchiveHuffmanTree& tree, WideTable& table) {
  for (int index = 0; index < (1 << kWideTableBits); ++index) {
    WideEntry& entry = table[index];
    while (entry.count < kWideSymbols) {
      int node = kArchiveHuffmanRoot;
      int length = 0;
      while (node >= kArchiveHuffmanLeaves && entry.length + length < kWideTableBits) {
        node = tree[node].child[(index >> (entry.length + length)) & 1];
        ++length;
      }
      if (node >= kArchiveHuffmanLeaves) break;
      entry.symbols[entry.count++] = static_cast<uint8_t>(node);
      entry.length = static_cast<uint8_t>(entry.length + length);
    }
  }
}

// The average code length the weights give, in bits.
double AverageCodeBits(const ArchiveHuffmanTree& tree, const ArchiveHuffmanWeights& weights) {
  std::array<int, kArchiveHuffmanRoot + 1> depth{};
  // Parents come after their children, so walking down from the root sets
  // every depth before it is read.
  for (int node = kArchiveHuffmanRoot; node >= kArchiveHuffmanLeaves; --node) {
    for (int child : tree[node].child) {
      if (child >= 0) depth[child] = depth[node] + 1;
    }
  }
  double bits = 0;
  double total = 0;
  for (int value = 0; value < kArchiveHuffmanLeaves; ++value) {
    bits += static_cast<double>(weights[value]) * depth[value];
    total += weights[value];
  }
  return total > 0 ? bits / total : 0;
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
  if (lookup == HuffmanLookup::Table && decoded >= kWideTableFrom &&
      AverageCodeBits(tree, header->weights) < kShortCodeBits) {
    WideTable wide;
    BuildWideTable(tree, wide);
    // Several codes a look-up; an entry without a whole code goes to the
    // one-code loop below for one code.
    while (decoded - out >= kWideSymbols && codeBits - position >= 64) {
      uint64_t window = 0;
      std::memcpy(&window, codes + position / 8, sizeof window);
      window >>= position % 8;
      int available = 64 - static_cast<int>(position % 8);
      while (available >= kWideTableBits && decoded - out >= kWideSymbols) {
        const WideEntry& entry = wide[window & ((1u << kWideTableBits) - 1)];
        if (entry.count == 0) break;
        std::memcpy(destination + out, entry.symbols, kWideSymbols);
        out += entry.count;
        window >>= entry.length;
        available -= entry.length;
        position += entry.length;
      }
      if (available >= kWideTableBits && decoded - out >= kWideSymbols) {
        // A long code: one walk from the root.
        const size_t byte = static_cast<size_t>(position / 8);
        const unsigned bits = (codes[byte] | (codes[byte + 1] << 8)) >> (position % 8);
        const TableEntry& entry = table[bits & ((1u << kTableBits) - 1)];
        position += entry.length;
        if (!walk(entry.node, out++)) return -1;
      }
    }
  }
  if (lookup == HuffmanLookup::Table) {
    // While 64 bits remain, one load serves several look-ups of 9 bits.
    while (out < decoded && codeBits - position >= 64) {
      uint64_t window = 0;
      std::memcpy(&window, codes + position / 8, sizeof window);
      window >>= position % 8;
      int available = 64 - static_cast<int>(position % 8);
      while (available >= kTableBits && out < decoded) {
        const TableEntry& entry = table[window & ((1u << kTableBits) - 1)];
        window >>= entry.length;
        available -= entry.length;
        position += entry.length;
        if (entry.node < kArchiveHuffmanLeaves) {
          destination[out++] = static_cast<uint8_t>(entry.node);
          continue;
        }
        // A code longer than the table: the window is left behind.
        if (!walk(entry.node, out++)) return -1;
        break;
      }
    }
  }
  // The last bytes (or all of them bit by bit) without reading past the codes.
  for (; out < decoded; ++out) {
    int node = kArchiveHuffmanRoot;
    if (lookup == HuffmanLookup::Table && codeBits - position >= kTableBits) {
      const size_t byte = static_cast<size_t>(position / 8);
      const unsigned window = (codes[byte] | (codes[byte + 1] << 8)) >> (position % 8);
      const TableEntry& entry = table[window & ((1u << kTableBits) - 1)];
      node = entry.node;
      position += entry.length;
    }
    if (!walk(node, out)) return -1;
  }
  return static_cast<int64_t>(decoded);
}

}  // namespace kit
