#include "archive/archive_lz.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/archive_format.h"

namespace kit {
namespace {

// The most output one code byte can stand for: a 4-byte match of 8195.
constexpr uint64_t kMaxExpansion = 2049;
// Literals are moved a block at a time while input and output both have a
// whole block left.
constexpr size_t kBlock = 16;
// Matches up to this long are copied a block at a time when they start at
// least a block back; longer ones are left to memcpy.
constexpr size_t kShortMatch = 2 * kBlock;

// Copies a match; the source may overlap the bytes being written, so the
// copy runs in chunks that double in size, each one reading only bytes that
// are already in place.
void CopyMatch(uint8_t* to, size_t distance, size_t length) {
  const uint8_t* from = to - distance;
  size_t chunk = distance;
  while (length > 0) {
    const size_t n = std::min(chunk, length);
    std::memcpy(to, from, n);
    to += n;
    length -= n;
    chunk *= 2;
  }
}

// Copies a match of at most kShortMatch bytes that starts at least a block
// back as two whole blocks: each reads only bytes already in place. Bytes
// written past the match are written over later; the caller leaves room.
void CopyFarMatch(uint8_t* to, size_t distance) {
  const uint8_t* from = to - distance;
  std::memcpy(to, from, kBlock);
  std::memcpy(to + kBlock, from + kBlock, kBlock);
}

// Copies one block of literals whole and returns how many of its bytes come
// before the first key code (kBlock when there is none); the bytes from the
// key code on are written over later. Finding the key code and moving the
// bytes in one pass beats a search followed by a copy on the short runs
// between key codes.
#if defined(__SSE2__)
size_t CopyBlockUpToKeyCode(const uint8_t* in, uint8_t* out, uint8_t escape) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  // One bit a byte, set where the byte is the key code.
  const auto keys = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(escape)))));
  return keys != 0 ? static_cast<size_t>(__builtin_ctz(keys)) : kBlock;
}
#else
// Which byte of a nonzero 64-bit half read from memory is the first marked.
size_t FirstMarkedByte(uint64_t half) {
  constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  return static_cast<size_t>(kLittleEndian ? __builtin_ctzll(half) : __builtin_clzll(half)) / 8;
}

size_t CopyBlockUpToKeyCode(const uint8_t* in, uint8_t* out, uint8_t escape) {
  using Block = uint8_t __attribute__((vector_size(kBlock)));
  Block bytes;
  std::memcpy(&bytes, in, kBlock);
  std::memcpy(out, &bytes, kBlock);
  const auto keys = bytes == escape;  // all ones where a byte is the key code
  uint64_t halves[2];
  static_assert(sizeof keys == sizeof halves, "a block is two 64-bit halves");
  std::memcpy(halves, &keys, sizeof halves);
  if (halves[0] != 0) return FirstMarkedByte(halves[0]);
  if (halves[1] != 0) return 8 + FirstMarkedByte(halves[1]);
  return kBlock;
}
#endif

}  // namespace

int64_t DecodeArchiveLz(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                        size_t destinationSize) {
  if (source == nullptr || sourceSize < kArchiveLzHeaderSize) return -1;
  const uint64_t decoded = LoadLe32(source);
  const uint64_t stored = LoadLe32(source + 4);
  if (stored < kArchiveLzHeaderSize || stored > sourceSize) return -1;
  if (decoded > (stored - kArchiveLzHeaderSize) * kMaxExpansion) return -1;
  if (destination == nullptr) return static_cast<int64_t>(decoded);
  if (destinationSize < decoded) return -1;

  const uint8_t escape = source[8];
  const uint8_t* in = source + kArchiveLzHeaderSize;
  const uint8_t* const end = source + stored;
  size_t out = 0;
  while (in < end) {
    // Literals go across a block at a time up to the next key code, as many
    // blocks as both input and output hold whole (one count to check); the
    // last bytes of either are searched for and moved in bulk.
    size_t run = kBlock;
    size_t blocks = std::min(static_cast<size_t>(end - in), decoded - out) / kBlock;
    for (; blocks > 0 && run == kBlock; --blocks) {
      run = CopyBlockUpToKeyCode(in, destination + out, escape);
      in += run;
      out += run;
    }
    if (run == kBlock) {
      const void* found = std::memchr(in, escape, static_cast<size_t>(end - in));
      const uint8_t* key = found != nullptr ? static_cast<const uint8_t*>(found) : end;
      run = static_cast<size_t>(key - in);
      if (run > decoded - out) return -1;
      std::memcpy(destination + out, in, run);
      out += run;
      in = key;
      if (in == end) break;
    }
    ++in;  // the key code
    if (in < end && *in == escape) {  // a doubled key code is the byte itself
      ++in;
      if (out == decoded) return -1;
      destination[out++] = escape;
      continue;
    }
    if (in == end) return -1;
    const uint8_t f = *in++;
    const unsigned code = f > escape ? f - 1u : f;
    size_t lengthField = code >> 3;
    if ((code & 4) != 0) {
      if (in == end) return -1;
      lengthField |= static_cast<size_t>(*in++) << 5;
    }
    const size_t length = lengthField + kArchiveLzMinMatch;
    const size_t distanceBytes = (code & 3) + 1;
    if (distanceBytes == 4 || static_cast<size_t>(end - in) < distanceBytes) return -1;
    size_t distance = 0;
    if (end - in >= 4) {
      // One load of four bytes, cut to the distance's own.
      const uint32_t four = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                            static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
      distance = four & (0xFFFFFFu >> (8 * (3 - distanceBytes)));
    } else {
      for (size_t i = 0; i < distanceBytes; ++i) distance |= static_cast<size_t>(in[i]) << (8 * i);
    }
    in += distanceBytes;
    distance += 1;
    if (distance > out || length > decoded - out) return -1;
    if (length <= kShortMatch && distance >= kBlock && decoded - out >= kShortMatch) {
      CopyFarMatch(destination + out, distance);
    } else {
      CopyMatch(destination + out, distance, length);
    }
    out += length;
  }
  return out == decoded ? static_cast<int64_t>(decoded) : -1;
}

}  // namespace kit
