// Arbitrary bytes as an archive image in memory: the header, the tables and
// names, un-keying, the Huffman and LZ decoders and the streams, with no file
// in the way. Seeded with the same archives as archive_open_fuzz.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/archive_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::ReadArchiveImage(data, size);
  return 0;
}
