// Arbitrary bytes as the loop-point file beside a sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "archive/loop_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<kit::LoopPoints> loop = kit::ParseLoopPointFile(data, size);
  // Whatever the bytes, a loop that comes out is one the mixer can take.
  if (loop && !(loop->start >= 0 && loop->start < loop->end &&
                loop->end <= std::numeric_limits<int32_t>::max())) {
    std::abort();
  }
  return 0;
}
