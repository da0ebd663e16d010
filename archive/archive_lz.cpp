#include "archive/archive_lz.h"

#include <algorithm>
#include <cstring>

#include "archive/archive_format.h"

namespace kit {
namespace {

// The most output one code byte can stand for: a 4-byte match of 8195.
constexpr uint64_t kMaxExpansion = 2049;
// Literal runs up to this long are scanned byte by byte.
constexpr size_t kShortRun = 16;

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
    // Literals up to the next key code go across in one copy. Short runs
    // are common in pictures: the first bytes are looked at here, and only a
    // longer run is left to memchr.
    const uint8_t* key = in;
    const uint8_t* const looked = in + std::min<size_t>(kShortRun, end - in);
    while (key < looked && *key != escape) ++key;
    if (key == looked && key < end) {
      const void* found = std::memchr(key, escape, static_cast<size_t>(end - key));
      key = found != nullptr ? static_cast<const uint8_t*>(found) : end;
    }
    const size_t run = static_cast<size_t>(key - in);
    if (run > 0) {
      if (run > decoded - out) return -1;
      std::memcpy(destination + out, in, run);
      out += run;
      in += run;
      continue;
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
    for (size_t i = 0; i < distanceBytes; ++i) distance |= static_cast<size_t>(in[i]) << (8 * i);
    in += distanceBytes;
    distance += 1;
    if (distance > out || length > decoded - out) return -1;
    CopyMatch(destination + out, distance, length);
    out += length;
  }
  return out == decoded ? static_cast<int64_t>(decoded) : -1;
}

}  // namespace kit
