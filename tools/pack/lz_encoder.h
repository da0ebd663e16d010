// LZ coding for the packer: the archives' escape-byte format, matches found
// through hash chains and kept only where they pay for their decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Empty for data of 4 GiB or more, whose size the header cannot hold.
std::optional<std::vector<uint8_t>> EncodeArchiveLz(const uint8_t* data, size_t size);
