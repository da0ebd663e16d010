// Arbitrary bytes as a Huffman stream, decoded through the look-up table
// and bit by bit: both must fail alike or give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "archive/archive_huffman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t decoded = kit::DecodeArchiveHuffman(data, size, nullptr, 0);
  if (decoded < 0) return 0;
  std::vector<uint8_t> table(static_cast<size_t>(decoded));
  std::vector<uint8_t> bitwise(static_cast<size_t>(decoded));
  const int64_t a = kit::DecodeArchiveHuffman(data, size, table.data(), table.size(),
                                              kit::HuffmanLookup::Table);
  const int64_t b = kit::DecodeArchiveHuffman(data, size, bitwise.data(), bitwise.size(),
                                              kit::HuffmanLookup::BitByBit);
  if (a != b || (a >= 0 && table != bitwise)) std::abort();
  return 0;
}
