#include "framework/blend_bracket.h"

#include <algorithm>
#include <utility>

#include "platform/kit.h"

BlendFront::BlendFront(Actor* owner, int drawOrder, std::shared_ptr<float> alpha)
    : SpriteComponent(owner, drawOrder), alpha_(std::move(alpha)) {}

void BlendFront::Draw() {
  // Clamped first: a float beyond the int range has no integer to cut to
  // (and a NaN goes to 0).
  const float shown = *alpha_ > 0.0f ? std::min(*alpha_, 255.0f) : 0.0f;
  SetBlendMode(kBlendAlpha, static_cast<int>(shown));
}

void BlendBack::Draw() { SetBlendMode(kBlendNone, 0); }
