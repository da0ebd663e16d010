// Not a target of the game: the check that undefined behaviour fails a fuzz
// run. tools/fuzz.sh feeds it ub_canary_input, whose bytes add up past what
// an int holds, and fails the stage unless the sanitizer stops it there.
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

volatile int sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int total = INT_MAX - 1000;
  for (size_t i = 0; i < size; ++i) total += data[i];  // overflows past 1000
  sink = total;
  return 0;
}
