#include "tests/fuzz/checksum_repair.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace fuzzing {
namespace {

constexpr size_t kPngSignatureSize = 8;
constexpr size_t kPngChunkFrame = 12;  // length, type and CRC around the data

constexpr size_t kOggHeaderSize = 27;
constexpr size_t kOggCrcOffset = 22;
constexpr size_t kOggSegmentCountOffset = 26;

uint32_t BigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

void PutBigEndian32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no
// initial or final inversion (not zlib's).
uint32_t OggCrc(const uint8_t* bytes, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> made{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      made[i] = r;
    }
    return made;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[(crc >> 24) ^ bytes[i]];
  return crc;
}

// The size of the whole page at `at`, 0 when none starts there. Compared
// byte by byte: this runs at every offset, and memcmp is slow under the
// fuzzer's hooks.
size_t OggPageSize(const std::vector<uint8_t>& file, size_t at) {
  if (file.size() - at < kOggHeaderSize || file[at] != 'O' || file[at + 1] != 'g' ||
      file[at + 2] != 'g' || file[at + 3] != 'S') {
    return 0;
  }
  const size_t segments = file[at + kOggSegmentCountOffset];
  if (file.size() - at - kOggHeaderSize < segments) return 0;
  size_t size = kOggHeaderSize + segments;
  for (size_t i = 0; i < segments; ++i) size += file[at + kOggHeaderSize + i];
  return size <= file.size() - at ? size : 0;
}

}  // namespace

void RepairPngChunkCrcs(std::vector<uint8_t>& file) {
  size_t at = kPngSignatureSize;
  while (file.size() >= at && file.size() - at >= kPngChunkFrame) {
    const uint32_t length = BigEndian32(&file[at]);
    if (length > file.size() - at - kPngChunkFrame) return;
    const uint8_t* typeAndData = &file[at + 4];
    const auto crc = static_cast<uint32_t>(crc32(0, typeAndData, 4 + length));
    PutBigEndian32(&file[at + 8 + length], crc);
    at += kPngChunkFrame + length;
  }
}

void RepairOggPageCrcs(std::vector<uint8_t>& file) {
  for (size_t at = 0; at < file.size();) {
    const size_t size = OggPageSize(file, at);
    if (size == 0) {
      ++at;
      continue;
    }
    std::memset(&file[at + kOggCrcOffset], 0, 4);
    const uint32_t crc = OggCrc(&file[at], size);
    for (int i = 0; i < 4; ++i) file[at + kOggCrcOffset + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += size;
  }
}

}  // namespace fuzzing
