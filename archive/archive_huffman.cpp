#include "archive/archive_huffman.h"

#include <array>
#include <cstring>

namespace kit {
namespace {

uint64_t Load64(const uint8_t* bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Header fields, most significant bit first; every read is bounded.
class HeaderBits {
 public:
  HeaderBits(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  // The next 1 to 57 bits, zeros past the end; Skip then takes them.
  uint64_t Peek(int count) const {
    const size_t first = static_cast<size_t>(position_ / 8);
    uint64_t window = 0;
    if (size_ - first >= sizeof window) {
      window = __builtin_bswap64(Load64(bytes_ + first));
    } else {
      for (size_t i = 0; i < sizeof window; ++i) {
        window = (window << 8) | (first + i < size_ ? bytes_[first + i] : 0u);
      }
    }
    return (window << (position_ % 8)) >> (64 - count);
  }

  // False when fewer bits are left.
  bool Skip(int count) {
    if (uint64_t{size_} * 8 - position_ < static_cast<uint64_t>(count)) return false;
    position_ += static_cast<uint64_t>(count);
    return true;
  }

  bool Read(int count, uint64_t* value) {
    *value = Peek(count);
    return Skip(count);
  }

  size_t WholeBytesUsed() const { return static_cast<size_t>((position_ + 7) / 8); }

 private:
  const uint8_t* bytes_;
  size_t size_;
  uint64_t position_ = 0;
};

// A size field: 6 bits giving its width less one, then the value, which at
// up to 64 bits is read in two halves.
bool ReadSized(HeaderBits& bits, uint64_t* value) {
  uint64_t width = 0;
  if (!bits.Read(6, &width)) return false;
  const int low = static_cast<int>(width / 2) + 1;
  const int high = static_cast<int>(width) + 1 - low;
  uint64_t top = 0;
  uint64_t bottom = 0;
  if ((high > 0 && !bits.Read(high, &top)) || !bits.Read(low, &bottom)) return false;
  *value = (top << low) | bottom;
  return true;
}

// Every node's code: the steps from the root down to it, the first in bit
// 0, and their count. The steps are kept for the first 32 levels, which is
// deeper than any table reaches.
struct NodeCodes {
  std::array<uint32_t, kArchiveHuffmanRoot + 1> bits;
  std::array<int, kArchiveHuffmanRoot + 1> length;
};

NodeCodes MakeNodeCodes(const ArchiveHuffmanTree& tree) {
  NodeCodes codes;
  codes.bits[kArchiveHuffmanRoot] = 0;
  codes.length[kArchiveHuffmanRoot] = 0;
  // Parents come after their children, so walking down from the root gives
  // every parent its code before its children read it.
  for (int node = kArchiveHuffmanRoot - 1; node >= 0; --node) {
    const int parent = tree[node].parent;
    const int depth = codes.length[parent];
    codes.bits[node] =
        depth < 32 ? codes.bits[parent] | (static_cast<uint32_t>(tree[node].bit) << depth) : 0;
    codes.length[node] = depth + 1;
  }
  return codes;
}

// Sets every index of a (1 << bits)-entry table whose low bits are the
// node's code to `value`.
template <typename Table, typename Value>
void FillCode(Table& table, const NodeCodes& codes, int node, Value value) {
  for (size_t index = codes.bits[node]; index < table.size();
       index += size_t{1} << codes.length[node]) {
    table[index] = value;
  }
}

// One look-up of `kBits` bits (the first in bit 0) gives up to three whole
// codes, packed in 32 bits so that one store writes them: the bits they take
// in bits 0-5, their count in bits 6-7, the symbols above. Where the first
// code is longer than the look-up, the entry takes no bits and holds the
// node those bits lead to instead of symbols.
template <int kBits>
struct WideTable {
  std::array<uint32_t, 1 << kBits> entries;
};

constexpr int kWideSymbols = 3;
constexpr int kOneCodeBits = 9;
constexpr int kMediumTableBits = 10;
constexpr int kLargeTableBits = 13;
// Decoded sizes that pay for building a table of several codes an entry.
// The large one pays only where codes are short enough to fill its entries
// (coded bits per byte below kLargeTableBelowBits); for longer codes, which
// give one a look-up anyway, the medium one stays in the cache better.
constexpr size_t kMediumTableFrom = 8 * 1024;
constexpr size_t kLargeTableFrom = 128 * 1024;
constexpr uint64_t kLargeTableBelowBits = 7;

template <int kBits>
void BuildWideTable(const NodeCodes& codes, int symbols, WideTable<kBits>& table) {
  // First the one code each index starts with, or the node at the depth of
  // the look-up where that code is longer: node | length << 9.
  std::array<uint16_t, 1 << kBits> first;
  for (int node = 0; node < kArchiveHuffmanRoot; ++node) {
    const int length = codes.length[node];
    if (length < kBits ? node < kArchiveHuffmanLeaves : length == kBits) {
      FillCode(first, codes, node, static_cast<uint16_t>(node | length << 9));
    }
  }
  // The codes after the first: an index shifted past the first code has
  // zeros where its bits ran out, so a code found there counts only when
  // it ends within the real bits.
  for (uint32_t index = 0; index < first.size(); ++index) {
    if ((first[index] & 511) >= kArchiveHuffmanLeaves) {
      table.entries[index] = static_cast<uint32_t>(first[index] & 511) << 8;
      continue;
    }
    uint32_t entry = 0;
    int used = 0;
    for (int count = 0; count < symbols; ++count) {
      const int node = first[index >> used] & 511;
      const int length = first[index >> used] >> 9;
      if (node >= kArchiveHuffmanLeaves || used + length > kBits) break;
      entry |= static_cast<uint32_t>(node) << (8 + 8 * count);
      entry += 1u << 6;
      used += length;
    }
    table.entries[index] = entry | static_cast<uint32_t>(used);
  }
}

constexpr int kWideLookupsPerLoad = 3;
// What the wide loop may write past its position in one round.
constexpr size_t kWideOutSlack = (kWideLookupsPerLoad - 1) * kWideSymbols + sizeof(uint32_t);

// Decodes through a wide table while whole 8-byte loads fit in the codes
// and room for whole 4-byte stores is left in the output. The bits wait in
// a 64-bit buffer that each round tops up to at least 56 without a branch
// (the bytes above `bitsLeft` are the ones the next load brings again, or
// zeros): enough for three look-ups and the first of the next round, which
// is made before the top-up so that the load hides behind it. Codes longer
// than the look-up go on from their node one bit at a time. Returns true
// when it stopped at a code longer than the buffer could hold, with room
// left.
template <int kBits>
bool DecodeWide(const ArchiveHuffmanTree& tree, const WideTable<kBits>& wide, const uint8_t* codes,
                size_t codeBytes, uint8_t* destination, size_t decoded, uint64_t* position,
                size_t* out) {
  if (codeBytes < sizeof(uint64_t) || decoded < kWideOutSlack) return false;
  const uint8_t* in = codes + *position / 8;
  const uint8_t* const inLast = codes + codeBytes - sizeof(uint64_t);
  uint8_t* o = destination + *out;
  uint8_t* const oLast = destination + decoded - kWideOutSlack;
  constexpr uint64_t kMask = (1u << kBits) - 1;
  bool longCode = false;
  if (in <= inLast) {
    uint64_t bits = Load64(in) >> (*position % 8);
    unsigned bitsLeft = 56 - static_cast<unsigned>(*position % 8);
    in += sizeof(uint64_t) - 1;
    uint32_t entry = wide.entries[bits & kMask];
    while (in <= inLast && o <= oLast) {
      bits |= Load64(in) << bitsLeft;
      in += (63 - bitsLeft) / 8;
      bitsLeft |= 56;
      if ((entry & 63) == 0) {
        // Leaves the next look-up's bits in the buffer.
        const unsigned most = bitsLeft - 2 * kBits;
        int node = static_cast<int>(entry >> 8);
        uint64_t rest = bits >> kBits;
        unsigned steps = 0;
        for (; node >= kArchiveHuffmanLeaves && steps < most; ++steps, rest >>= 1) {
          node = tree[node].child[rest & 1];
        }
        if (node >= kArchiveHuffmanLeaves) {
          longCode = true;
          break;
        }
        *o++ = static_cast<uint8_t>(node);
        bits = rest;
        bitsLeft -= kBits + steps;
        entry = wide.entries[bits & kMask];
        continue;
      }
      for (int i = 0; i < kWideLookupsPerLoad; ++i) {
        const uint32_t symbols = entry >> 8;
        std::memcpy(o, &symbols, sizeof symbols);
        o += (entry >> 6) & 3;
        bits >>= entry & 63;
        bitsLeft -= entry & 63;
        entry = wide.entries[bits & kMask];
      }
    }
    *position = static_cast<uint64_t>(in - codes) * 8 - bitsLeft;
  }
  *out = static_cast<size_t>(o - destination);
  return longCode;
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
    // 3 bits w, a sign bit, then the amount in (w + 1) x 2 bits: at most
    // 20 bits, looked at in one go.
    const uint64_t field = bits.Peek(20);
    const int amountBits = static_cast<int>(field >> 17) * 2 + 2;
    const bool sign = ((field >> 16) & 1) != 0;
    const uint64_t amount = (field >> (16 - amountBits)) & ((1u << amountBits) - 1);
    if (!bits.Skip(4 + amountBits)) return std::nullopt;
    // The first weight is given whole (its sign bit is unused); the others
    // as steps from the one before, wrapping at 16 bits.
    uint16_t weight = static_cast<uint16_t>(amount);
    if (value > 0) {
      weight = sign ? static_cast<uint16_t>(previous - amount)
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
  const size_t codeBytes = sourceSize - header->codesOffset;
  const uint64_t codeBits = uint64_t{codeBytes} * 8;
  // Every decoded byte takes at least one bit.
  if (header->decodedSize > codeBits || header->decodedSize > INT64_MAX) return -1;
  const auto decoded = static_cast<size_t>(header->decodedSize);
  if (destination == nullptr || decoded == 0) return static_cast<int64_t>(decoded);
  if (destinationSize < decoded) return -1;

  const ArchiveHuffmanTree tree = BuildArchiveHuffmanTree(header->weights);
  const NodeCodes nodeCodes = MakeNodeCodes(tree);
  WideTable<kOneCodeBits> oneCode;
  BuildWideTable(nodeCodes, 1, oneCode);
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
  // One code through the one-code table when its bits are there (to the
  // code's leaf, or to the node its first bits lead to), else from the root.
  auto decodeOne = [&](size_t out) {
    int node = kArchiveHuffmanRoot;
    if (lookup != HuffmanLookup::BitByBit && codeBits - position >= kOneCodeBits) {
      const size_t byte = static_cast<size_t>(position / 8);
      const unsigned window = (codes[byte] | (codes[byte + 1] << 8)) >> (position % 8);
      const uint32_t entry = oneCode.entries[window & ((1u << kOneCodeBits) - 1)];
      node = static_cast<int>(entry >> 8);
      position += (entry & 63) != 0 ? entry & 63 : kOneCodeBits;
    }
    return walk(node, out);
  };

  size_t out = 0;
  // Wide look-ups as far as they go, then one code at a time.
  auto decodeWide = [&](const auto& wide) {
    while (DecodeWide(tree, wide, codes, codeBytes, destination, decoded, &position, &out)) {
      if (!decodeOne(out++)) return false;
    }
    return true;
  };
  const bool largePays = decoded >= kLargeTableFrom && codeBits / kLargeTableBelowBits < decoded;
  if (lookup == HuffmanLookup::LargeTable || (lookup == HuffmanLookup::Table && largePays)) {
    WideTable<kLargeTableBits> large;
    BuildWideTable(nodeCodes, kWideSymbols, large);
    if (!decodeWide(large)) return -1;
  } else if (lookup == HuffmanLookup::Table && decoded >= kMediumTableFrom) {
    WideTable<kMediumTableBits> medium;
    BuildWideTable(nodeCodes, kWideSymbols, medium);
    if (!decodeWide(medium)) return -1;
  } else if (lookup == HuffmanLookup::Table) {
    if (!decodeWide(oneCode)) return -1;
  }
  // The last bytes (or all of them bit by bit) without reading past the codes.
  for (; out < decoded; ++out) {
    if (!decodeOne(out)) return -1;
  }
  return static_cast<int64_t>(decoded);
}

}  // namespace kit
