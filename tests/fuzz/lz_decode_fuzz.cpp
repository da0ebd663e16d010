// Arbitrary bytes as an LZ stream: the size the header announces, then the
// decoding into a buffer of exactly that size, which must fail alike or give
// the same bytes as a plain decoder that takes one code byte at a time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "archive/archive_lz.h"

namespace {

// The codes followed one byte at a time, checking every byte against the
// announced size; -1 where the decoder must refuse.
int64_t DecodeOneByteAtATime(const uint8_t* data, size_t size, uint64_t decoded,
                             std::vector<uint8_t>* out) {
  const uint8_t escape = data[8];
  const size_t end = static_cast<size_t>(data[4]) | static_cast<size_t>(data[5]) << 8 |
                     static_cast<size_t>(data[6]) << 16 | static_cast<size_t>(data[7]) << 24;
  if (end > size) return -1;
  size_t in = kit::kArchiveLzHeaderSize;
  auto put = [&](uint8_t byte) {
    if (out->size() == decoded) return false;
    out->push_back(byte);
    return true;
  };
  while (in < end) {
    const uint8_t byte = data[in++];
    if (byte != escape) {
      if (!put(byte)) return -1;
      continue;
    }
    if (in == end) return -1;
    if (data[in] == escape) {
      ++in;
      if (!put(escape)) return -1;
      continue;
    }
    const uint8_t f = data[in++];
    const unsigned code = f > escape ? f - 1u : f;
    size_t length = code >> 3;
    if ((code & 4) != 0) {
      if (in == end) return -1;
      length |= static_cast<size_t>(data[in++]) << 5;
    }
    length += kit::kArchiveLzMinMatch;
    const size_t distanceBytes = (code & 3) + 1;
    if (distanceBytes == 4 || end - in < distanceBytes) return -1;
    size_t distance = 0;
    for (size_t i = 0; i < distanceBytes; ++i) distance |= static_cast<size_t>(data[in++]) << (8 * i);
    distance += 1;
    if (distance > out->size()) return -1;
    for (size_t i = 0; i < length; ++i) {
      if (!put((*out)[out->size() - distance])) return -1;
    }
  }
  return out->size() == decoded ? static_cast<int64_t>(decoded) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t decoded = kit::DecodeArchiveLz(data, size, nullptr, 0);
  if (decoded < 0) return 0;
  // Even an empty destination is a real one: a null one would only ask the size.
  const auto length = static_cast<size_t>(decoded);
  const std::unique_ptr<uint8_t[]> out(new uint8_t[length]);
  const int64_t fast = kit::DecodeArchiveLz(data, size, out.get(), length);
  std::vector<uint8_t> plain;
  const int64_t slow = DecodeOneByteAtATime(data, size, length, &plain);
  if (fast != slow || (fast >= 0 && !std::equal(plain.begin(), plain.end(), out.get()))) {
    std::abort();
  }
  return 0;
}
