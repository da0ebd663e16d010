#include "platform/sdl/geometry.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {

using Path = std::vector<SDL_FPoint>;

constexpr double kTwoPi = 6.283185307179586;

SDL_Vertex Vertex(SDL_FPoint at, SDL_Color colour, SDL_FPoint uv = {0, 0}) {
  return SDL_Vertex{at, colour, uv};
}

// Spreads the unit square of texture coordinates over the mesh's bounding
// box. Shapes are drawn with a plain white texture; SDL's software renderer
// takes triangles whose coordinates do not span the texture for untextured
// ones and then blends by alpha whatever mode is asked.
Mesh SpanTexture(Mesh mesh) {
  if (mesh.vertices.empty()) return mesh;
  float left = mesh.vertices[0].position.x, right = left;
  float top = mesh.vertices[0].position.y, bottom = top;
  for (const SDL_Vertex& v : mesh.vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  const float width = right > left ? right - left : 1.0f;
  const float height = bottom > top ? bottom - top : 1.0f;
  for (SDL_Vertex& v : mesh.vertices) {
    v.tex_coord = {(v.position.x - left) / width, (v.position.y - top) / height};
  }
  return mesh;
}

// A convex polygon as a fan from its first point.
Mesh FilledPolygon(const Path& path, SDL_Color colour) {
  Mesh mesh;
  for (const SDL_FPoint& p : path) mesh.vertices.push_back(Vertex(p, colour));
  for (int i = 1; i + 1 < static_cast<int>(path.size()); ++i) {
    mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
  }
  return mesh;
}

// The band between two closed paths of equal length, one quad per side, so
// no pixel is covered twice (which would show under blending).
Mesh Ring(const Path& outer, const Path& inner, SDL_Color colour) {
  Mesh mesh;
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    mesh.vertices.push_back(Vertex(outer[i], colour));
    mesh.vertices.push_back(Vertex(inner[i], colour));
  }
  for (int i = 0; i < n; ++i) {
    const int o0 = 2 * i, i0 = o0 + 1;
    const int o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
    mesh.indices.insert(mesh.indices.end(), {o0, o1, i1, o0, i1, i0});
  }
  return mesh;
}

Path RectPath(float left, float top, float right, float bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

Path CirclePath(float cx, float cy, float radius, int segments) {
  Path path;
  for (int i = 0; i < segments; ++i) {
    const double a = kTwoPi * i / segments;
    path.push_back({cx + radius * static_cast<float>(std::cos(a)),
                    cy + radius * static_cast<float>(std::sin(a))});
  }
  return path;
}

// Outlines asked for with no width still show as a hairline.
float OutlineWidth(float thickness) { return thickness > 0 ? thickness : 1.0f; }

}  // namespace

Mesh QuadGrid(const kit::Point corners[4], SDL_Color colour, int cells) {
  const kit::Point &tl = corners[0], &tr = corners[1], &br = corners[2], &bl = corners[3];
  Mesh mesh;
  const int points = cells + 1;
  for (int row = 0; row < points; ++row) {
    const float v = static_cast<float>(row) / cells;
    const float lx = tl.x + (bl.x - tl.x) * v, ly = tl.y + (bl.y - tl.y) * v;
    const float rx = tr.x + (br.x - tr.x) * v, ry = tr.y + (br.y - tr.y) * v;
    for (int col = 0; col < points; ++col) {
      const float u = static_cast<float>(col) / cells;
      mesh.vertices.push_back(Vertex({lx + (rx - lx) * u, ly + (ry - ly) * u}, colour, {u, v}));
    }
  }
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const int a = row * points + col, b = a + 1, c = a + points, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
    }
  }
  return mesh;
}

Mesh RectMesh(float x1, float y1, float x2, float y2, bool filled, float thickness,
              SDL_Color colour) {
  const float left = std::min(x1, x2), right = std::max(x1, x2);
  const float top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (filled) return SpanTexture(FilledPolygon(RectPath(left, top, right, bottom), colour));
  const float half = OutlineWidth(thickness) * 0.5f;
  const Path outer = RectPath(left - half, top - half, right + half, bottom + half);
  if (right - left <= 2 * half || bottom - top <= 2 * half) {
    return SpanTexture(FilledPolygon(outer, colour));
  }
  return SpanTexture(
      Ring(outer, RectPath(left + half, top + half, right - half, bottom - half), colour));
}

Mesh CircleMesh(float cx, float cy, float radius, int segments, bool filled, float thickness,
                SDL_Color colour) {
  segments = std::max(segments, 3);
  if (filled) return SpanTexture(FilledPolygon(CirclePath(cx, cy, radius, segments), colour));
  const float half = OutlineWidth(thickness) * 0.5f;
  return SpanTexture(Ring(CirclePath(cx, cy, radius + half, segments),
                          CirclePath(cx, cy, std::max(0.0f, radius - half), segments), colour));
}

}  // namespace sdl
