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

// How many code bytes one more decoder event is worth giving up. Each match,
// doubled escape and literal run ends in a jump the decoder cannot foresee,
// which takes as long as moving a hundred literal bytes; 3 leaves text
// within a few percent of taking every match that saves a byte, and halves
// the events on PNG and Ogg.
constexpr size_t kEventCost = 3;

struct Match {
  size_t length = 0;
  size_t distance = 0;
  size_t saving = 0;  // code bytes saved over leaving the bytes literal
};

// Greedy with one byte of look-ahead, keeping a match only when the bytes it
// saves pay for the decoder events it adds. Incompressible data (the PNG and
// Ogg bodies) is full of short chance matches that save a byte or two and
// would each break a literal run.
class Coder {
 public:
  Coder(const uint8_t* data, size_t size, uint8_t escape)
      : data_(data), size_(size), escape_(escape), head_(size_t{1} << kHashBits, kNone),
        previous_(size, kNone), escapesBefore_(size + 1, 0) {
    for (size_t i = 0; i < size; ++i) {
      escapesBefore_[i + 1] = escapesBefore_[i] + (data[i] == escape ? 1 : 0);
    }
  }

  std::vector<uint8_t> Run() {
    size_t i = 0;
    bool inLiteralRun = false;
    while (i < size_) {
      Match match = BestMatch(i);
      if (match.saving > 0 && BestMatch(i + 1).saving > match.saving + LiteralCost(i, 1) - 1) {
        match = Match{};  // one literal first (two if escaped) lets a better match start
      }
      if (match.saving > 0 && match.saving >= NeededSaving(inLiteralRun, i + match.length)) {
        PutMatch(match.length, match.distance);
        for (size_t end = i + match.length; i < end; ++i) Insert(i);
        inLiteralRun = false;
      } else {
        PutLiteral(data_[i]);
        inLiteralRun = data_[i] != escape_;  // a doubled escape ends a run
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

  // The earlier place that saves the most code bytes; the nearest among equals.
  Match BestMatch(size_t i) const {
    Match best;
    if (i + 4 > size_) return best;
    const size_t limit = std::min(kArchiveLzMaxMatch, size_ - i);
    uint32_t candidate = head_[Hash(data_ + i)];
    for (int depth = 0; depth < kChainDepth && candidate != kNone; ++depth) {
      const size_t distance = i - candidate;
      if (distance > kArchiveLzMaxDistance) break;
      size_t length = 0;
      while (length < limit && data_[candidate + length] == data_[i + length]) ++length;
      if (length >= kArchiveLzMinMatch) {
        const size_t literal = LiteralCost(i, length);
        const size_t coded = MatchCost(length, distance);
        if (literal > coded + best.saving) best = Match{length, distance, literal - coded};
        if (length == limit) break;
      }
      candidate = previous_[candidate];
    }
    return best;
  }

  // Leaving a match's bytes literal saves the match's own event, and joins
  // the literal runs on both sides into one when there are two; with none,
  // the bytes become a run of their own.
  size_t NeededSaving(bool inLiteralRun, size_t end) const {
    const bool runFollows = end < size_ && data_[end] != escape_ && BestMatch(end).saving == 0;
    const size_t events = (inLiteralRun ? 1 : 0) + (runFollows ? 1 : 0);
    return std::max<size_t>(1, events * kEventCost);
  }

  size_t MatchCost(size_t length, size_t distance) const {
    return 2 + (length - kArchiveLzMinMatch >= 32 ? 1 : 0) + DistanceBytes(distance);
  }

  size_t LiteralCost(size_t i, size_t length) const {
    return length + escapesBefore_[i + length] - escapesBefore_[i];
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
  std::vector<uint32_t> escapesBefore_;  // escape bytes before each place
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
