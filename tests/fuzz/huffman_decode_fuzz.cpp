// Arbitrary bytes as a Huffman stream, decoded through the look-up tables
// chosen by size, through the widest table, and bit by bit: all must fail
// alike or give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "archive/archive_huffman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t decoded = kit::DecodeArchiveHuffman(data, size, nullptr, 0);
  if (decoded < 0) return 0;
  auto decode = [&](kit::HuffmanLookup lookup, std::vector<uint8_t>* out) {
    out->assign(static_cast<size_t>(decoded), 0);
    return kit::DecodeArchiveHuffman(data, size, out->data(), out->size(), lookup);
  };
  std::vector<uint8_t> bitwise;
  const int64_t expected = decode(kit::HuffmanLookup::BitByBit, &bitwise);
  for (const kit::HuffmanLookup lookup :
       {kit::HuffmanLookup::Table, kit::HuffmanLookup::LargeTable}) {
    std::vector<uint8_t> table;
    const int64_t got = decode(lookup, &table);
    if (got != expected || (got >= 0 && table != bitwise)) std::abort();
  }
  return 0;
}
