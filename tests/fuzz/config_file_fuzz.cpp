// Arbitrary bytes as the text of "save/config.txt", read in memory. A file is
// taken whole or not at all, and the volumes taken are saved as text that
// reads back as the same steps.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto steps = ParseHashedValues(text, 3);
  if (!steps) return 0;
  int saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = StepOfVolume(VolumeOfStep((*steps)[i]));
  const auto again = ParseHashedValues(FormatHashedValues(saved, 3), 3);
  if (!again || !std::equal(again->begin(), again->end(), saved)) std::abort();
  return 0;
}
