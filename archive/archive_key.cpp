#include "archive/archive_key.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace kit {

uint32_t ArchiveCrc32(const uint8_t* bytes, size_t count) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  while (count > 0) {
    const uInt chunk = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    count -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

ArchiveKey MakeArchiveKey(std::string_view keyText) {
  std::string text(keyText);
  if (text.size() < 4) text += kDefaultArchiveKeyText;
  std::string even;
  std::string odd;
  for (size_t i = 0; i < text.size(); ++i) (i % 2 == 0 ? even : odd) += text[i];
  const uint32_t first = ArchiveCrc32(reinterpret_cast<const uint8_t*>(even.data()), even.size());
  const uint32_t second = ArchiveCrc32(reinterpret_cast<const uint8_t*>(odd.data()), odd.size());
  ArchiveKey key{};
  for (int i = 0; i < 4; ++i) key[i] = static_cast<uint8_t>(first >> (8 * i));
  for (int i = 0; i < 3; ++i) key[4 + i] = static_cast<uint8_t>(second >> (8 * i));
  return key;
}

void ArchiveXorKey(uint8_t* bytes, size_t size, uint64_t keyPosition, const ArchiveKey& key) {
  // The key repeats every 7 bytes, so every 56 bytes it lines up with whole
  // 64-bit words again: XOR a word at a time through a 56-byte pattern.
  constexpr size_t kPeriod = 56;
  uint8_t pattern[kPeriod];
  const size_t start = static_cast<size_t>(keyPosition % key.size());
  for (size_t i = 0; i < kPeriod; ++i) pattern[i] = key[(start + i) % key.size()];
  uint64_t words[kPeriod / 8];
  std::memcpy(words, pattern, kPeriod);
  size_t done = 0;
  for (; done + kPeriod <= size; done += kPeriod) {
    for (size_t w = 0; w < kPeriod / 8; ++w) {
      uint64_t word;
      std::memcpy(&word, bytes + done + w * 8, 8);
      word ^= words[w];
      std::memcpy(bytes + done + w * 8, &word, 8);
    }
  }
  for (size_t i = 0; done + i < size; ++i) bytes[done + i] ^= pattern[i];
}

}  // namespace kit
