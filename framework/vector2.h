/*
 * A plain two-float position or size, zero by default.
 */
#pragma once

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};
