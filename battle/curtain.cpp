/*
 * Keeps the curtain's alpha in a cell bound to the battle's "CurtainAlpha" and eases it between 0
 * and 255. Fade records the start, target and length, and each update advances the fade and writes
 * the result through the front bracket.
 */
#include "battle/curtain.h"

#include <algorithm>

#include "battle/sub_game.h"
#include "framework/draw_orders.h"

Curtain::Curtain(Game* game, SubGame* battle) : Actor(game) {
  AddFloat("alpha", 0.0f);
  if (battle) BindFloat("alpha", *battle, "CurtainAlpha");
  front_ = new BlendFront(this, draw_order::kCurtainFront, FloatCell("alpha"));
  new BlendBack(this, draw_order::kCurtainBack);  // owned by this actor
}

void Curtain::UpdateActor(float deltaTime) { UpdateFade(deltaTime); }

void Curtain::Fade(bool show, float seconds) {
  fromAlpha_ = GetFloat("alpha");
  toAlpha_ = show ? 255.0f : 0.0f;
  elapsed_ = 0.0f;
  duration_ = seconds;
  fading_ = true;
}

void Curtain::UpdateFade(float deltaTime) {
  if (!fading_) return;
  elapsed_ += deltaTime;
  // A fade of no length (or a nonsense one) is over at once, never 0/0.
  const float t = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
  // Quadratic ease-in-out: t at 0.25 gives 0.125, and t at 0.75 gives 0.875.
  const float eased = t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
  float& alpha = front_->alpha();
  alpha = (toAlpha_ - fromAlpha_) * eased + fromAlpha_;
  // The last step lands exactly on the target and ends the fade.
  if (t >= 1.0f) {
    alpha = toAlpha_;
    fading_ = false;
  }
}
