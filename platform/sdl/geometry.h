// Triangle meshes for SDL_RenderGeometry: stretched image quads, rectangles
// and circles, at float precision.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend.h"

namespace sdl {

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// The unit square of texture coordinates spread over four corners (clockwise
// from the top-left) as a grid of cells x cells, each grid point placed by
// bilinear interpolation of the corners, so a quad that is no parallelogram
// still maps smoothly.
Mesh QuadGrid(const kit::Point corners[4], SDL_Color colour, int cells);

// Rectangle (x1, y1)-(x2, y2) in either corner order; outlines are a band of
// `thickness` centred on the edges. Shapes are meant to be drawn with a white
// texture, which their texture coordinates span.
Mesh RectMesh(float x1, float y1, float x2, float y2, bool filled, float thickness,
              SDL_Color colour);

// Circle as a polygon of `segments` sides (at least 3); outlines as for
// rectangles.
Mesh CircleMesh(float cx, float cy, float radius, int segments, bool filled, float thickness,
                SDL_Color colour);

}  // namespace sdl
