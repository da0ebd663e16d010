// The pulse of a menu's highlight: its brightness climbs by 150 a second, in
// whole steps each frame, and drops back to 50 once past 120.
#pragma once

struct HighlightPulse {
  void Step(float deltaTime);

  int bright = 50;  // the additive blend's parameter
};
