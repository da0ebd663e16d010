#include "battle/effect.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

std::string SheetPath(const char* sheetName) {
  return std::string("trial/img/effect/") + sheetName + ".png";
}

}  // namespace

void EffectDraw::Draw() {
  if (!owner()->visible) return;
  DrawImageRotatedF(owner()->x + offset().x, owner()->y + offset().y, scale, angle, texture(), 1,
                    0, 0);
}

Effect::Effect(Game* game, const char* sheetName)
    : Actor(game), sprite_(new EffectDraw(this, draw_order::kBattleEffects)) {
  std::fill(std::begin(frames_), std::end(frames_), -1);
  LoadSheet(sheetName);
  lowFrame_ = 0;
  highFrame_ = frameCount_;
  currentFrame_ = 0;
  backward_ = false;
  frameTime_ = 0.01f;
  frameTimer_ = 0.0f;
  SetPosition({640.0f, 360.0f});
}

Effect::~Effect() { ReleaseFrames(); }

void Effect::ReleaseFrames() {
  for (int& frame : frames_) {
    if (frame != -1) ReleaseHandle(frame);
    frame = -1;
  }
}

void Effect::LoadSheet(const char* sheetName) {
  const std::string path = SheetPath(sheetName);
  const int sheet = game()->LoadImage(path);
  sprite_->SetTexture(sheet);
  sheetWidth_ = 0.0f;
  sheetHeight_ = 0.0f;
  GetImageSizeF(sheet, &sheetWidth_, &sheetHeight_);
  columns_ = SaturatingInt(sheetWidth_ / kCellSide);
  rows_ = SaturatingInt(sheetHeight_ / kCellSide);
  // Only the first cells fit the frame table; a sheet without a whole cell
  // has no frame at all and never steps.
  frameCount_ = static_cast<int>(
      std::min<int64_t>(int64_t{columns_} * rows_, kMaxFrames));
  ReleaseFrames();
  if (frameCount_ > 0) {
    LoadImageTiles(path.c_str(), frameCount_, columns_, rows_, 640, 640, frames_);
  }
  ShowFrame(lowFrame_);
}

void Effect::PrefetchSheet(const char* sheetName) {
  PrefetchImageFile(SheetPath(sheetName).c_str());
}

void Effect::SetFrameRange(int low, int high) {
  lowFrame_ = low;
  currentFrame_ = low;
  highFrame_ = high;
}

void Effect::SetFrameTime(float seconds) {
  frameTime_ = seconds;
  frameTimer_ = 0.0f;
}

void Effect::ShowFrame(int index) {
  sprite_->SetTexture(index >= 0 && index < frameCount_ ? frames_[index] : -1);
}

void Effect::UpdateActor(float deltaTime) {
  if (!visible || frameCount_ == 0) return;
  frameTimer_ += deltaTime;
  if (!(frameTimer_ > frameTime_)) return;
  frameTimer_ = 0.0f;
  // In 64 bits: a range set anywhere in int's span must not overflow.
  const bool forward = !backward_;
  const int64_t step = forward ? 1 : frameCount_ - 1;
  currentFrame_ = static_cast<int>((int64_t{currentFrame_} + step) % frameCount_);
  ShowFrame(currentFrame_);
  if (forward) {
    if (currentFrame_ >= highFrame_) backward_ = true;
  } else if (currentFrame_ <= lowFrame_) {
    backward_ = false;
  }
}
