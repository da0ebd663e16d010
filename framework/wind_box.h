// A framed panel drawn from one image of nine 6x6 tiles (corners, edges,
// centre), stretched to any size around its centre, which is the actor's
// position.
#pragma once

#include <string>

#include "framework/actor.h"
#include "framework/sprite_component.h"

class WindBoxDraw : public SpriteComponent {
 public:
  struct Piece {
    Vector2 anchor;
    Vector2 corners[4];  // top-left, top-right, bottom-right, bottom-left
  };

  WindBoxDraw(Actor* owner, int drawOrder) : SpriteComponent(owner, drawOrder) {}
  void Draw() override;

  int alpha = 255;
  Piece pieces[9] = {};
  int tiles[9] = {};
};

class WindBox : public Actor {
 public:
  WindBox(Game* game, Vector2 centre, Vector2 size, const std::string& imagePath, int drawOrder);
  ~WindBox() override;

  // Recomputes the pieces from the current centre and inner size; callers
  // that move or resize the box call it afterwards.
  void UpdateGeometry();

  WindBoxDraw* draw() const { return draw_; }
  Vector2 innerSize;

 private:
  WindBoxDraw* draw_;
};
