// Arbitrary bytes as "save/CC.txt". A map is taken whole or not at all, and
// whatever is taken is written back and read again unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "settings/button_map_file.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr int kUntouched = 12345;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::EnterScratchFolder("button-map-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(kButtonMapPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  int codes[kButtonMapSize];
  std::fill(std::begin(codes), std::end(codes), kUntouched);
  if (!ButtonMapFileExists()) std::abort();
  if (!ReadButtonMap(codes)) {
    if (std::any_of(std::begin(codes), std::end(codes), [](int c) { return c != kUntouched; })) {
      std::abort();
    }
    return 0;
  }
  int again[kButtonMapSize];
  if (!WriteButtonMap(codes) || !ReadButtonMap(again) ||
      !std::equal(std::begin(codes), std::end(codes), std::begin(again))) {
    std::abort();
  }
  return 0;
}
