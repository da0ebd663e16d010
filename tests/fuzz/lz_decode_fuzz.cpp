// Arbitrary bytes as an LZ stream: the size the header announces, then the
// decoding into a buffer of exactly that size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/archive_lz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t decoded = kit::DecodeArchiveLz(data, size, nullptr, 0);
  if (decoded < 0) return 0;
  std::vector<uint8_t> out(static_cast<size_t>(decoded));
  kit::DecodeArchiveLz(data, size, out.data(), out.size());
  return 0;
}
