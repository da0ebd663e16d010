// Arbitrary bytes as the text of "save/CC.txt", read in memory. A map is
// taken whole or not at all, and whatever is taken is written back and read
// again unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/button_map_file.h"
#include "settings/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto codes = ParseHashedValues(text, kButtonMapSize);
  if (!codes) return 0;
  if (codes->size() != static_cast<size_t>(kButtonMapSize)) std::abort();
  const auto again = ParseHashedValues(FormatHashedValues(codes->data(), codes->size()),
                                       kButtonMapSize);
  if (again != codes) std::abort();
  return 0;
}
