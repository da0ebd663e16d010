// Triangle meshes for SDL_RenderGeometry: stretched image quads, rectangles
// and circles, at float precision.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/backend.h"

namespace sdl {

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// Builds one mesh at a time in buffers it keeps, so shapes drawn every frame
// allocate nothing once the buffers have grown. Each mesh stays valid until
// the next one is built.
class MeshBuilder {
 public:
  // The unit square of texture coordinates spread over four corners
  // (clockwise from the top-left) as a grid of cells x cells, each grid
  // point placed by bilinear interpolation of the corners, so a quad that is
  // no parallelogram still maps smoothly.
  const Mesh& QuadGrid(const kit::Point corners[4], SDL_Color colour, int cells);

  // Rectangle (x1, y1)-(x2, y2) in either corner order; outlines are a band
  // of `thickness` centred on the edges. Shapes are meant to be drawn with a
  // white texture, which their texture coordinates span.
  const Mesh& Rect(float x1, float y1, float x2, float y2, bool filled, float thickness,
                   SDL_Color colour);

  // Circle as a polygon of `segments` sides (at least 3); outlines as for
  // rectangles.
  const Mesh& Circle(float cx, float cy, float radius, int segments, bool filled, float thickness,
                     SDL_Color colour);

 private:
  void FilledPolygon(const std::vector<SDL_FPoint>& path, SDL_Color colour);
  void Ring(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
            SDL_Color colour);
  void SpanTexture();

  Mesh mesh_;
  std::vector<SDL_FPoint> outer_, inner_;
};

// An upright rectangle of one colour with the whole texture spread over it
// from corner to corner, as two triangles: the rectangle it covers. SDL's
// software renderer draws such a mesh as one copy of the texture stretched
// onto that rectangle. Nothing for any other mesh.
std::optional<SDL_FRect> AsRectangle(const Mesh& mesh);

}  // namespace sdl
