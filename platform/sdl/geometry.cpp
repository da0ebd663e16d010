#include "platform/sdl/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {
namespace {

constexpr double kTwoPi = 6.283185307179586;

SDL_Vertex Vertex(SDL_FPoint at, SDL_Color colour, SDL_FPoint uv = {0, 0}) {
  return SDL_Vertex{at, colour, uv};
}

void RectPath(float left, float top, float right, float bottom, std::vector<SDL_FPoint>& path) {
  path.assign({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

void CirclePath(float cx, float cy, float radius, int segments, std::vector<SDL_FPoint>& path) {
  path.clear();
  for (int i = 0; i < segments; ++i) {
    const double a = kTwoPi * i / segments;
    path.push_back({cx + radius * static_cast<float>(std::cos(a)),
                    cy + radius * static_cast<float>(std::sin(a))});
  }
}

// Outlines asked for with no width still show as a hairline.
float OutlineWidth(float thickness) { return thickness > 0 ? thickness : 1.0f; }

bool SameColour(const SDL_Vertex& a, const SDL_Vertex& b) {
  return std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

}  // namespace

// Spreads the unit square of texture coordinates over the mesh's bounding
// box. Shapes are drawn with a plain white texture; SDL's software renderer
// takes triangles whose coordinates do not span the texture for untextured
// ones and then blends by alpha whatever mode is asked.
void MeshBuilder::SpanTexture() {
  std::vector<SDL_Vertex>& vertices = mesh_.vertices;
  if (vertices.empty()) return;
  float left = vertices[0].position.x, right = left;
  float top = vertices[0].position.y, bottom = top;
  for (const SDL_Vertex& v : vertices) {
    left = std::min(left, v.position.x);
    right = std::max(right, v.position.x);
    top = std::min(top, v.position.y);
    bottom = std::max(bottom, v.position.y);
  }
  const float width = right > left ? right - left : 1.0f;
  const float height = bottom > top ? bottom - top : 1.0f;
  for (SDL_Vertex& v : vertices) {
    v.tex_coord = {(v.position.x - left) / width, (v.position.y - top) / height};
  }
}

// A convex polygon as a fan from its first point.
void MeshBuilder::FilledPolygon(const std::vector<SDL_FPoint>& path, SDL_Color colour) {
  mesh_.vertices.clear();
  mesh_.indices.clear();
  for (const SDL_FPoint& p : path) mesh_.vertices.push_back(Vertex(p, colour));
  for (int i = 1; i + 1 < static_cast<int>(path.size()); ++i) {
    mesh_.indices.insert(mesh_.indices.end(), {0, i, i + 1});
  }
  SpanTexture();
}

// The band between two closed paths of equal length, one quad per side, so
// no pixel is covered twice (which would show under blending).
void MeshBuilder::Ring(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
                       SDL_Color colour) {
  mesh_.vertices.clear();
  mesh_.indices.clear();
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    mesh_.vertices.push_back(Vertex(outer[i], colour));
    mesh_.vertices.push_back(Vertex(inner[i], colour));
  }
  for (int i = 0; i < n; ++i) {
    const int o0 = 2 * i, i0 = o0 + 1;
    const int o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
    mesh_.indices.insert(mesh_.indices.end(), {o0, o1, i1, o0, i1, i0});
  }
  SpanTexture();
}

const Mesh& MeshBuilder::QuadGrid(const kit::Point corners[4], SDL_Color colour, int cells) {
  const kit::Point &tl = corners[0], &tr = corners[1], &br = corners[2], &bl = corners[3];
  mesh_.vertices.clear();
  mesh_.indices.clear();
  const int points = cells + 1;
  for (int row = 0; row < points; ++row) {
    const float v = static_cast<float>(row) / cells;
    const float lx = tl.x + (bl.x - tl.x) * v, ly = tl.y + (bl.y - tl.y) * v;
    const float rx = tr.x + (br.x - tr.x) * v, ry = tr.y + (br.y - tr.y) * v;
    for (int col = 0; col < points; ++col) {
      const float u = static_cast<float>(col) / cells;
      mesh_.vertices.push_back(Vertex({lx + (rx - lx) * u, ly + (ry - ly) * u}, colour, {u, v}));
    }
  }
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const int a = row * points + col, b = a + 1, c = a + points, d = c + 1;
      mesh_.indices.insert(mesh_.indices.end(), {a, b, d, a, d, c});
    }
  }
  return mesh_;
}

const Mesh& MeshBuilder::Rect(float x1, float y1, float x2, float y2, bool filled, float thickness,
                              SDL_Color colour) {
  const float left = std::min(x1, x2), right = std::max(x1, x2);
  const float top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (filled) {
    RectPath(left, top, right, bottom, outer_);
    FilledPolygon(outer_, colour);
    return mesh_;
  }
  const float half = OutlineWidth(thickness) * 0.5f;
  RectPath(left - half, top - half, right + half, bottom + half, outer_);
  if (right - left <= 2 * half || bottom - top <= 2 * half) {
    FilledPolygon(outer_, colour);
  } else {
    RectPath(left + half, top + half, right - half, bottom - half, inner_);
    Ring(outer_, inner_, colour);
  }
  return mesh_;
}

const Mesh& MeshBuilder::Circle(float cx, float cy, float radius, int segments, bool filled,
                                float thickness, SDL_Color colour) {
  segments = std::max(segments, 3);
  if (filled) {
    CirclePath(cx, cy, radius, segments, outer_);
    FilledPolygon(outer_, colour);
    return mesh_;
  }
  const float half = OutlineWidth(thickness) * 0.5f;
  CirclePath(cx, cy, radius + half, segments, outer_);
  CirclePath(cx, cy, std::max(0.0f, radius - half), segments, inner_);
  Ring(outer_, inner_, colour);
  return mesh_;
}

// Follows the software renderer's own test, step by step: the second
// triangle shares two corners with the first; its top-left corner A and
// bottom-right corner B, with its third corner and the first triangle's
// other one, make two right triangles; all four have one colour.
std::optional<SDL_FRect> AsRectangle(const Mesh& mesh) {
  if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return std::nullopt;
  const int* first = &mesh.indices[0];
  const int k[3] = {mesh.indices[3], mesh.indices[4], mesh.indices[5]};
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += first[j] == k[0] || first[j] == k[1] || first[j] == k[2];
  if (shared != 2) return std::nullopt;
  const auto at = [&](int index) { return mesh.vertices[index].position; };
  const SDL_FPoint p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
  int a, b;
  if (p0.x <= p1.x && p0.y <= p1.y) {
    a = p0.x <= p2.x && p0.y <= p2.y ? k[0] : k[2];
  } else {
    a = p1.x <= p2.x && p1.y <= p2.y ? k[1] : k[2];
  }
  if (p0.x >= p1.x && p0.y >= p1.y) {
    b = p0.x >= p2.x && p0.y >= p2.y ? k[0] : k[2];
  } else {
    b = p1.x >= p2.x && p1.y >= p2.y ? k[1] : k[2];
  }
  const auto other = [&](const int* triangle) {
    for (int j = 0; j < 2; ++j) {
      if (triangle[j] != a && triangle[j] != b) return triangle[j];
    }
    return triangle[2];
  };
  const int c = other(k), c2 = other(first);
  const SDL_FPoint pa = at(a), pb = at(b);
  const auto rightAngled = [&](SDL_FPoint pc) {
    return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
  };
  if (!rightAngled(at(c)) || !rightAngled(at(c2))) return std::nullopt;
  const SDL_Vertex& va = mesh.vertices[a];
  if (!SameColour(va, mesh.vertices[b]) || !SameColour(va, mesh.vertices[c]) ||
      !SameColour(va, mesh.vertices[c2])) {
    return std::nullopt;
  }
  // The whole texture, not mirrored.
  const SDL_FPoint ua = va.tex_coord, ub = mesh.vertices[b].tex_coord;
  if (ua.x != 0 || ua.y != 0 || ub.x != 1 || ub.y != 1) return std::nullopt;
  return SDL_FRect{pa.x, pa.y, pb.x - pa.x, pb.y - pa.y};
}

}  // namespace sdl
