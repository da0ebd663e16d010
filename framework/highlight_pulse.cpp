#include "framework/highlight_pulse.h"

#include "framework/number_text.h"

namespace {

constexpr int kGainPerSecond = 150;
constexpr int kBrightest = 120;
constexpr int kDimmest = 50;

}  // namespace

void HighlightPulse::Step(float deltaTime) {
  // The step is cut to a whole number each frame, so it depends on the rate.
  const int gain = SaturatingInt(static_cast<float>(kGainPerSecond) * deltaTime);
  const int next = SaturatingAdd(bright, gain);
  bright = next > kBrightest ? kDimmest : next;
}
