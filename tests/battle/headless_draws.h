// Reading a recorded headless frame in the battle's tests.
#pragma once

#include <vector>

#include "platform/headless/headless.h"

namespace battle_testing {

inline std::vector<headless::DrawRecord> OfKind(const headless::Frame& frame,
                                                headless::DrawKind kind) {
  std::vector<headless::DrawRecord> found;
  for (const headless::DrawRecord& draw : frame.draws) {
    if (draw.kind == kind) found.push_back(draw);
  }
  return found;
}

// The 640x640 cell of a sheet `columns` cells wide that the frame's first
// cell-sized image draw showed; -1 when nothing of that size was drawn.
inline int ShownCell(const headless::Frame& frame, int columns) {
  for (const headless::DrawRecord& draw : frame.draws) {
    if (draw.kind == headless::DrawKind::Image && draw.image.width == 640 &&
        draw.image.height == 640) {
      return draw.image.y / 640 * columns + draw.image.x / 640;
    }
  }
  return -1;
}

}  // namespace battle_testing
