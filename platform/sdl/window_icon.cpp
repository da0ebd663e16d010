/*
 * Builds the program's window icon in code. Each of the 32×32 pixels is computed as a colour from
 * its position, and the colours are packed as opaque RGBA rows from top to bottom.
 * WindowIconPixels hands the icon out for its resource number, and no pixels for any other number.
 */
#include "platform/sdl/window_icon.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

constexpr int kSide = 32;

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// An amber lantern glowing on a dark ground: the glow falls off with distance
// from the flame; the lantern's bronze frame (handle, cap, side bars, base)
// stands in front of it.
Rgb LanternPixel(int x, int y) {
  const Rgb ground{18, 16, 28};
  const Rgb amber{255, 170, 60};
  const Rgb flame{255, 226, 150};
  const Rgb bronze{110, 72, 36};

  const float px = x + 0.5f, py = y + 0.5f;
  const float distance = std::hypot(px - 16.0f, py - 17.0f);
  // Glow squares the falloff, so it fades fast. At the centre pixel (16, 17) the distance is about
  // 0.71 and the glow about 0.91. From 15 pixels out it is 0 and only the ground shows.
  const float glow = std::pow(std::max(0.0f, 1.0f - distance / 15.0f), 2.0f);
  Rgb colour = Mix(ground, amber, glow * 0.85f);

  // The handle is a ring of radius 3.5 around (16, 8), about 1.6 pixels thick, kept only in rows 4
  // to 8, which is its upper half.
  const bool handle =
      y >= 4 && y <= 8 && std::fabs(std::hypot(px - 16.0f, py - 8.0f) - 3.5f) < 0.8f;
  const bool cap = y >= 9 && y <= 10 && x >= 11 && x <= 20;
  const bool base = y >= 23 && y <= 24 && x >= 11 && x <= 20;
  const bool bars = y >= 11 && y <= 22 && (x == 12 || x == 19);
  const bool glass = y >= 11 && y <= 22 && x > 12 && x < 19;
  // The frame is tested before the glass, so the bars on columns 12 and 19 stay bronze and the
  // glass fills only columns 13 to 18.
  if (handle || cap || base || bars) return bronze;
  // The glass runs from flame at the middle to amber at its sides. Column 15 gets t ≈ 0.86 and
  // column 13 gets t ≈ 0.29.
  if (glass) return Mix(amber, flame, std::max(0.0f, 1.0f - std::fabs(px - 16.0f) / 3.5f));
  return colour;
}

kit::Pixels LanternIcon() {
  kit::Pixels icon;
  icon.width = kSide;
  icon.height = kSide;
  icon.rgba.resize(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const Rgb c = LanternPixel(x, y);
      uint8_t* p = &icon.rgba[(y * kSide + x) * 4];
      // Every mix weight lies between 0 and 1, so each rounded channel stays within 0 to 255.
      p[0] = static_cast<uint8_t>(std::lround(c.r));
      p[1] = static_cast<uint8_t>(std::lround(c.g));
      p[2] = static_cast<uint8_t>(std::lround(c.b));
      p[3] = 255;
    }
  }
  return icon;
}

}  // namespace

std::optional<kit::Pixels> WindowIconPixels(int resourceId) {
  if (resourceId == kLanternIconResource) return LanternIcon();
  return std::nullopt;
}

}  // namespace sdl
