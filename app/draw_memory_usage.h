// The game's first actor, an overlay whose sprite draws nothing. The story's
// "@@end" kills it with the runner.
#pragma once

#include "framework/actor.h"
#include "framework/draw_orders.h"
#include "framework/sprite_component.h"

class DrawMemoryUsageDraw : public SpriteComponent {
 public:
  explicit DrawMemoryUsageDraw(Actor* owner) : SpriteComponent(owner, draw_order::kMemoryOverlay) {}
  void Draw() override {}
};

class DrawMemoryUsage : public Actor {
 public:
  explicit DrawMemoryUsage(Game* game);
  ~DrawMemoryUsage() override;

 private:
  DrawMemoryUsageDraw* draw_;
};
