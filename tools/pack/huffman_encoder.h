// Huffman coding for the packer: the archives' header with its compact
// weight table, then the codes of the same tree the reader builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeArchiveHuffman(const uint8_t* data, size_t size);
