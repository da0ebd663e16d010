/*
 * Cuts an effect sheet into 640x640 frames and animates them on a sprite. An Effect shows either
 * its own cut sheet or one from its kept list, and Shown() picks which. ReleaseFrames frees only
 * the own sheet, so kept sheets live until the destructor. LoadSheet switches sheets and shows the
 * range's low frame; UpdateActor then steps frames on a timer, bouncing between the range's ends.
 */
#include "battle/effect.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/game.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

// A name such as "hit" gives "trial/img/effect/hit.png".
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
  LoadSheet(sheetName);
  lowFrame_ = 0;
  // Steps wrap below the frame count, so this high end is never reached and the sheet loops until
  // a range is set.
  highFrame_ = Shown().frameCount;
  currentFrame_ = 0;
  backward_ = false;
  frameTime_ = 0.01f;
  frameTimer_ = 0.0f;
  SetPosition({640.0f, 360.0f});
}

Effect::~Effect() {
  ReleaseFrames();
  for (const CutSheet& kept : kept_) Release(kept);
}

void Effect::Release(const CutSheet& cut) {
  for (int i = 0; i < cut.frameCount; ++i) {
    if (cut.frames[i] != -1) ReleaseHandle(cut.frames[i]);
  }
}

void Effect::ReleaseFrames() {
  // A kept sheet's handles belong to kept_ and are released only in the destructor.
  if (shownKept_ >= 0) return;
  Release(own_);
  own_ = CutSheet{};
}

Effect::CutSheet Effect::Cut(const char* sheetName) {
  CutSheet cut;
  cut.name = sheetName;
  const std::string path = SheetPath(sheetName);
  cut.sheet = game()->LoadImage(path);
  float width = 0.0f;
  float height = 0.0f;
  GetImageSizeF(cut.sheet, &width, &height);
  // A 1920x1280 sheet gives 3 columns and 2 rows, so 6 frames.
  const int columns = SaturatingInt(width / kCellSide);
  const int rows = SaturatingInt(height / kCellSide);
  // Only the first cells fit the frame table; a sheet without a whole cell
  // has no frame at all and never steps.
  cut.frameCount = static_cast<int>(std::min<int64_t>(int64_t{columns} * rows, kMaxFrames));
  std::fill(std::begin(cut.frames), std::end(cut.frames), -1);
  if (cut.frameCount > 0) {
    LoadImageTiles(path.c_str(), cut.frameCount, columns, rows, 640, 640, cut.frames);
  }
  return cut;
}

void Effect::LoadSheet(const char* sheetName) {
  // A name that reads nothing is tried every time, for its message.
  if (*sheetName == '\0' || Shown().name != sheetName) {
    ReleaseFrames();
    shownKept_ = -1;
    for (size_t i = 0; i < kept_.size(); ++i) {
      if (kept_[i].name == sheetName) shownKept_ = static_cast<int>(i);
    }
    // Only a name found in neither the shown sheet nor kept_ reads the file.
    if (shownKept_ < 0) own_ = Cut(sheetName);
  }
  sprite_->SetTexture(Shown().sheet);
  ShowFrame(lowFrame_);
}

void Effect::KeepSheet(const char* sheetName) {
  for (const CutSheet& each : kept_) {
    if (each.name == sheetName) return;
  }
  // The sheet shown is kept as it is rather than cut twice.
  const bool shown = shownKept_ < 0 && own_.name == sheetName;
  kept_.push_back(shown ? std::move(own_) : Cut(sheetName));
  if (shown) {
    // Emptied after the move so that ReleaseFrames cannot free handles that kept_ now holds.
    own_ = CutSheet{};
    shownKept_ = static_cast<int>(kept_.size()) - 1;
  }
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
  sprite_->SetTexture(index >= 0 && index < Shown().frameCount ? Shown().frames[index] : -1);
}

void Effect::UpdateActor(float deltaTime) {
  if (!visible || Shown().frameCount == 0) return;
  frameTimer_ += deltaTime;
  if (!(frameTimer_ > frameTime_)) return;
  frameTimer_ = 0.0f;
  // In 64 bits: a range set anywhere in int's span must not overflow.
  const bool forward = !backward_;
  // A step of count-1 is one back modulo the count: with 8 frames, frame 0 goes to 7.
  const int64_t step = forward ? 1 : Shown().frameCount - 1;
  currentFrame_ = static_cast<int>((int64_t{currentFrame_} + step) % Shown().frameCount);
  ShowFrame(currentFrame_);
  if (forward) {
    // With range 2..5 the frames run 2,3,4,5, then 4,3,2, then forward again.
    if (currentFrame_ >= highFrame_) backward_ = true;
  } else if (currentFrame_ <= lowFrame_) {
    backward_ = false;
  }
}
