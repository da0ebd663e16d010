// The archives' Huffman coding: a bit-packed header (decoded size, coded
// size, a compact table of 256 16-bit weights, most significant bit first)
// followed by the codes, least significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "archive/archive_huffman_tree.h"

namespace kit {

struct ArchiveHuffmanHeader {
  uint64_t decodedSize = 0;
  uint64_t codedSize = 0;  // as written; the decoder goes by the bytes it has
  ArchiveHuffmanWeights weights{};
  size_t codesOffset = 0;  // the first whole byte after the header
};

// Empty when the header runs past the end of the source.
std::optional<ArchiveHuffmanHeader> ReadArchiveHuffmanHeader(const uint8_t* source,
                                                             size_t sourceSize);

// How the codes are walked: through look-up tables of a size that pays for
// itself (the normal way: 9 bits for one code, 10 or 13 bits for up to three
// on larger inputs), through the 13-bit table whatever the size (so that
// checks reach it with small inputs), or one bit at a time from the root.
// All give the same bytes.
enum class HuffmanLookup { Table, LargeTable, BitByBit };

// Returns the decoded size the header announces, or -1 when the header is
// cut short or announces more bytes than its codes have bits. With a
// destination of at least that size it also decodes into it, and returns -1
// when the codes end before every byte is decoded.
int64_t DecodeArchiveHuffman(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                             size_t destinationSize,
                             HuffmanLookup lookup = HuffmanLookup::Table);

}  // namespace kit
