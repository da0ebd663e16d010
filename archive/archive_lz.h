// The archives' LZ coding: a 9-byte header (decoded size, stored size,
// escape byte) and codes in which the escape byte introduces either itself
// or a back-reference of 4 to 8195 bytes reaching up to 16 MiB back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

constexpr size_t kArchiveLzHeaderSize = 9;
constexpr size_t kArchiveLzMinMatch = 4;
constexpr size_t kArchiveLzMaxMatch = 8195;
constexpr size_t kArchiveLzMaxDistance = size_t{1} << 24;

// Returns the decoded size the header announces, or -1 when the header is
// cut short or announces more than its codes could ever produce. With a
// destination of at least that size it also decodes into it, and returns
// -1 when the codes are damaged: cut short, reaching before the start,
// using the unused 4-byte distance, or not giving exactly that size.
int64_t DecodeArchiveLz(const uint8_t* source, size_t sourceSize, uint8_t* destination,
                        size_t destinationSize);

}  // namespace kit
