// A pair of sprites that bracket part of the draw list: the front one turns
// alpha blending on at its alpha, the back one turns blending off, so every
// sprite drawn between them fades together (unless it sets a blend of its
// own). The fader brackets one picture, the battle's curtain a whole layer.
#pragma once

#include <memory>

#include "framework/sprite_component.h"

class BlendFront : public SpriteComponent {
 public:
  // `alpha` is read at every draw: 0..255 nominal, drawn as 0 or 255 beyond.
  BlendFront(Actor* owner, int drawOrder, std::shared_ptr<float> alpha);
  void Draw() override;

  float& alpha() { return *alpha_; }

 private:
  std::shared_ptr<float> alpha_;
};

class BlendBack : public SpriteComponent {
 public:
  BlendBack(Actor* owner, int drawOrder) : SpriteComponent(owner, drawOrder) {}
  void Draw() override;
};
