#include "framework/wind_box.h"

#include "app/game.h"
#include "platform/kit.h"

namespace {

// Storage order of the pieces and the tile each shows (tiles row by row:
// 0 1 2 / 3 4 5 / 6 7 8).
enum PieceIndex { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft, kCentre };
constexpr int kTileOf[9] = {0, 1, 2, 5, 8, 7, 6, 3, 4};
// Drawing order: the centre first, then the edges, then the corners over
// the ends of the edges.
constexpr PieceIndex kDrawOrder[9] = {kCentre,   kTop,      kRight,       kBottom,    kLeft,
                                 kTopLeft, kTopRight, kBottomRight, kBottomLeft};

WindBoxDraw::Piece MakePiece(Vector2 anchor, float left, float right, float top, float bottom) {
  return {anchor, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

}  // namespace

WindBox::WindBox(Game* game, Vector2 centre, Vector2 size, const std::string& imagePath,
                 int drawOrder)
    : Actor(game), draw_(new WindBoxDraw(this, drawOrder)) {
  innerSize = {size.x - 6.0f, size.y - 6.0f};
  SetPosition(centre);
  LoadImageTiles(imagePath.c_str(), 9, 3, 3, 6, 6, draw_->tiles);
  UpdateGeometry();
}

WindBox::~WindBox() {
  game()->RemoveSprite(draw_);
  // The tiles are this box's own; the screens open and close boxes all game
  // long.
  for (int tile : draw_->tiles) {
    if (tile > 0) ReleaseHandle(tile);
  }
}

void WindBox::UpdateGeometry() {
  const float cx = x;
  const float cy = y;
  const float l = cx - innerSize.x / 2.0f;
  const float r = cx + innerSize.x / 2.0f;
  const float t = cy - innerSize.y / 2.0f;
  const float b = cy + innerSize.y / 2.0f;
  WindBoxDraw::Piece* p = draw_->pieces;
  // The top row lies inside the inner area; the other sides stand 3 pixels
  // outside it.
  p[kTopLeft] = MakePiece({l, t + 3}, l - 3, l + 3, t, t + 6);
  p[kTop] = MakePiece({cx, t + 3}, l, r, t, t + 6);
  p[kTopRight] = MakePiece({r, t + 3}, r - 3, r + 3, t, t + 6);
  p[kRight] = MakePiece({r, cy}, r - 3, r + 3, t, b);
  p[kBottomRight] = MakePiece({r, b}, r - 3, r + 3, b - 3, b + 3);
  p[kBottom] = MakePiece({cx, b}, l, r, b - 3, b + 3);
  p[kBottomLeft] = MakePiece({l, b}, l - 3, l + 3, b - 3, b + 3);
  p[kLeft] = MakePiece({l, cy}, l - 3, l + 3, t, b);
  p[kCentre] = MakePiece({cx, cy}, l, r, t, b);
}

void WindBoxDraw::Draw() {
  if (!owner()->visible) return;
  SetBlendMode(kBlendAlpha, alpha);
  for (PieceIndex piece : kDrawOrder) {
    const Vector2* c = pieces[piece].corners;
    DrawImageQuad(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y,
                  tiles[kTileOf[piece]], 1);
  }
  SetBlendMode(kBlendNone, 0);
}
