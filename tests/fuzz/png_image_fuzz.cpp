// Arbitrary bytes as a PNG picture of the data tree, decoded by the kit from
// memory, with the chunk checksums set right first. A picture that comes out
// is whole: within the size limit and four bytes a pixel; one that does not
// says why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "tests/fuzz/checksum_repair.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  fuzzing::RepairPngChunkCrcs(file);
  std::string error;
  const std::optional<kit::Pixels> pixels = kit::DecodePng(file.data(), file.size(), &error);
  if (!pixels) {
    if (error.empty()) std::abort();
    return 0;
  }
  const bool whole = pixels->width >= 1 && pixels->width <= kit::kMaxImageSide &&
                     pixels->height >= 1 && pixels->height <= kit::kMaxImageSide &&
                     pixels->rgba.size() == static_cast<size_t>(pixels->width) * pixels->height * 4;
  if (!whole) std::abort();
  return 0;
}
