#include "story/draw_fader.h"

#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "platform/kit.h"
#include "story/screen_fit.h"

namespace {

// The old picture of a cross-fade. It covers the faded sprite and so goes
// with it: once that sprite's owner is dead it draws nothing more.
class FaderCopy : public SpriteComponent {
 public:
  FaderCopy(DrawFader* fader, int drawOrder) : SpriteComponent(fader, drawOrder), fader_(fader) {}
  void Draw() override {
    if (fader_->target()) SpriteComponent::Draw();
  }

 private:
  DrawFader* fader_;
};

}  // namespace

DrawFader::DrawFader(Game* game, SpriteComponent* target, float seconds, FadeType type,
                     int newTexture, float newScale)
    : Actor(game),
      // The step is per frame, from the time of the frame the fade starts
      // in, so the fade runs a fixed number of frames. A fade of no time ends
      // at its first update, before any step is taken.
      step_(seconds > 0.0f ? ::deltaTime * 255.0f / seconds : 255.0f),
      seconds_(seconds),
      type_(type),
      newTexture_(newTexture),
      newScale_(newScale),
      targetOwner_(target->owner()),
      target_(target) {
  const int order = target->drawOrder();
  if (type == FadeType::kCross) {
    CoverWithOldPicture(order);
  } else {
    front_ = new BlendFront(this, order - 1, std::make_shared<float>(type == FadeType::kIn ? 0.0f : 255.0f));
    new BlendBack(this, order + 1);
  }
  if (type != FadeType::kIn) direction_ = -1;
  // Out and back in within the same number of frames as a plain fade.
  if (type == FadeType::kSwap) step_ *= 2.0f;
}

void DrawFader::CoverWithOldPicture(int targetOrder) {
  auto* copy = new FaderCopy(this, targetOrder + 1);
  if (FillsScreen(target_->name())) {
    copy->scale = FittedScale(target_->texture());
    x = kScreenCentre.x;
    y = kScreenCentre.y;
  } else {
    x = target_->owner()->x + target_->offset().x;
    y = target_->owner()->y + target_->offset().y;
  }
  copy->SetTexture(target_->texture());
  // The front follows the target and the back follows the copy, so only the
  // old picture on top is blended.
  front_ = new BlendFront(this, targetOrder, std::make_shared<float>(255.0f));
  new BlendBack(this, targetOrder + 1);
  ShowPicture(target_, newTexture_, newScale_);
}

SpriteComponent* DrawFader::target() const {
  Actor* owner = targetOwner_.get();
  return owner && owner->alive() ? target_ : nullptr;
}

void DrawFader::UpdateActor(float deltaTime) {
  SpriteComponent* faded = target();
  if (!faded) {
    SetState(1);
    return;
  }
  if (elapsed_ < seconds_) {
    elapsed_ += deltaTime;
    front_->alpha() += static_cast<float>(direction_) * step_;
    return;
  }
  if (type_ == FadeType::kSwap) {
    elapsed_ = 0.0f;
    front_->alpha() = 0.0f;
    type_ = FadeType::kIn;
    direction_ = 1;
    ShowPicture(faded, newTexture_, newScale_);
    return;
  }
  front_->alpha() = 255.0f;
  if (type_ == FadeType::kOutAndRemove) faded->owner()->SetState(1);
  SetState(1);
}

void ShowPicture(SpriteComponent* sprite, int texture, float scale) {
  sprite->scale = scale;
  sprite->SetTexture(texture);
}

void StartFade(Game* game, SpriteComponent* target, float seconds, int type, int newTexture,
               float newScale) {
  if (type < static_cast<int>(FadeType::kIn) || type > static_cast<int>(FadeType::kCross)) {
    PrintDebugText("DrawFader: unknown fade type %d\n", type);
    ShowPicture(target, newTexture, newScale);
    return;
  }
  new DrawFader(game, target, seconds, static_cast<FadeType>(type), newTexture, newScale);
}
