#include "tools/pack/lz_encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "archive/archive_format.h"
#include "archive/archive_lz.h"

namespace {

using kit::kArchiveLzMaxDistance;
using kit::kArchiveLzMaxMatch;
using kit::kArchiveLzMinMatch;

constexpr int kHashBits = 16;
constexpr uint32_t kNone = UINT32_MAX;
// How many earlier places with the same hash are tried for a match.
constexpr int kChainDepth = 48;

uint32_t Hash(const uint8_t* p) {
  const uint32_t word = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return (word * 2654435761u) >> (32 - kHashBits);
}

// The byte value used least, so that escaping literals costs least.
uint8_t ChooseEscape(const uint8_t* data, size_t size) {
  std::array<uint64_t, 256> counts{};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

size_t DistanceBytes(size_t distance) {
  const size_t field = distance - 1;
  return field < 0x100 ? 1 : field < 0x10000 ? 2 : 3;
}

class Coder {
 public:
  Coder(const uint8_t* data, size_t size, uint8_t escape)
      : data_(data), size_(size), escape_(escape), head_(size_t{1} << kHashBits, kNone),
        previous_(size, kNone) {}

  std::vector<uint8_t> Run() {
    size_t i = 0;
    while (i < size_) {
      size_t distance = 0;
      const size_t length = LongestMatch(i, &distance);
      if (length >= kArchiveLzMinMatch && MatchCost(length, distance) < LiteralCost(i, length)) {
        PutMatch(length, distance);
        for (size_t end = i + length; i < end; ++i) Insert(i);
      } else {
        PutLiteral(data_[i]);
        Insert(i++);
      }
    }
    return std::move(out_);
  }

 private:
  void Insert(size_t i) {
    if (i + 4 > size_) return;
    const uint32_t h = Hash(data_ + i);
    previous_[i] = head_[h];
    head_[h] = static_cast<uint32_t>(i);
  }

  size_t LongestMatch(size_t i, size_t* distance) const {
    if (i + 4 > size_) return 0;
    const size_t limit = std::min(kArchiveLzMaxMatch, size_ - i);
    size_t best = 0;
    uint32_t candidate = head_[Hash(data_ + i)];
    for (int depth = 0; depth < kChainDepth && candidate != kNone; ++depth) {
      if (i - candidate > kArchiveLzMaxDistance) break;
      size_t length = 0;
      while (length < limit && data_[candidate + length] == data_[i + length]) ++length;
      if (length > best) {
        best = length;
        *distance = i - candidate;
        if (best == limit) break;
      }
      candidate = previous_[candidate];
    }
    return best;
  }

  size_t MatchCost(size_t length, size_t distance) const {
    return 2 + (length - kArchiveLzMinMatch >= 32 ? 1 : 0) + DistanceBytes(distance);
  }

  size_t LiteralCost(size_t i, size_t length) const {
    return length + static_cast<size_t>(std::count(data_ + i, data_ + i + length, escape_));
  }

  void PutLiteral(uint8_t byte) {
    out_.push_back(byte);
    if (byte == escape_) out_.push_back(byte);
  }

  void PutMatch(size_t length, size_t distance) {
    const size_t field = length - kArchiveLzMinMatch;
    const size_t distanceBytes = DistanceBytes(distance);
    const unsigned code = static_cast<unsigned>(((field & 31) << 3) | (field >= 32 ? 4 : 0) |
                                                (distanceBytes - 1));
    // The escape byte's own value never codes a match: codes from it up shift by one.
    out_.push_back(escape_);
    out_.push_back(static_cast<uint8_t>(code < escape_ ? code : code + 1));
    if (field >= 32) out_.push_back(static_cast<uint8_t>(field >> 5));
    for (size_t b = 0; b < distanceBytes; ++b) {
      out_.push_back(static_cast<uint8_t>((distance - 1) >> (8 * b)));
    }
  }

  const uint8_t* data_;
  size_t size_;
  uint8_t escape_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> previous_;
  std::vector<uint8_t> out_;
};

}  // namespace

std::optional<std::vector<uint8_t>> EncodeArchiveLz(const uint8_t* data, size_t size) {
  if (size >= (uint64_t{1} << 32)) return std::nullopt;
  const uint8_t escape = ChooseEscape(data, size);
  std::vector<uint8_t> codes = Coder(data, size, escape).Run();
  const uint64_t stored = kit::kArchiveLzHeaderSize + codes.size();
  if (stored >= (uint64_t{1} << 32)) return std::nullopt;
  std::vector<uint8_t> out(kit::kArchiveLzHeaderSize);
  kit::StoreLe32(out.data(), static_cast<uint32_t>(size));
  kit::StoreLe32(out.data() + 4, static_cast<uint32_t>(stored));
  out[8] = escape;
  out.insert(out.end(), codes.begin(), codes.end());
  return out;
}
