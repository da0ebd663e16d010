// Arbitrary bytes as the snapshot tool's input script. A script is taken
// whole or not at all: a refused one names its line and leaves the events
// already held as they were; a taken one answers for any frame.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input_script.h"

namespace {

bool SameState(const kit::InputState& a, const kit::InputState& b) {
  return std::memcmp(a.keys, b.keys, sizeof a.keys) == 0 && a.padButtons == b.padButtons &&
         a.mouseButtons == b.mouseButtons && a.mouseX == b.mouseX && a.mouseY == b.mouseY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One event held before the parse, which a refused script must keep.
  kit::InputScript script;
  script.HoldKey(1, 0, 3);
  const kit::InputState before = script.StateAt(2);
  std::string error;
  if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    if (!SameState(script.StateAt(2), before) || script.WheelAt(2) != 0) std::abort();
    return 0;
  }
  // The frames that small numbers in the input reach, and the last one.
  for (int frame = 0; frame < 10; ++frame) {
    script.StateAt(frame);
    script.WheelAt(frame);
  }
  script.StateAt(INT_MAX);
  script.WheelAt(INT_MAX);
  return 0;
}
