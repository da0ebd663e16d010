// An animation cut from a sheet of 640x640 frames: the panel's state marks.
// It loops through the sheet, or bounces between two frames once a range is
// set.
#pragma once

#include "framework/actor.h"
#include "framework/sprite_component.h"

class EffectDraw : public SpriteComponent {
 public:
  using SpriteComponent::SpriteComponent;
  // Never mirrored, unlike a plain sprite.
  void Draw() override;
};

class Effect : public Actor {
 public:
  // Room for the frames of one sheet; cells past it are not cut.
  static constexpr int kMaxFrames = 32;
  static constexpr float kCellSide = 640.0f;

  Effect(Game* game, const char* sheetName);
  ~Effect() override;

  void UpdateActor(float deltaTime) override;

  // Cuts "trial/img/effect/<name>.png" into frames, releasing the frames of
  // the sheet before; the range, direction and timer carry over.
  void LoadSheet(const char* sheetName);
  // Has that sheet decoded ahead of a LoadSheet.
  static void PrefetchSheet(const char* sheetName);
  void SetFrameRange(int low, int high);
  void SetFrameTime(float seconds);

  EffectDraw* sprite() const { return sprite_; }
  int frameCount() const { return frameCount_; }
  int currentFrame() const { return currentFrame_; }

 private:
  // Shows frame `index`, or nothing when the sheet has no such frame.
  void ShowFrame(int index);
  void ReleaseFrames();

  EffectDraw* sprite_;
  bool backward_ = false;
  int lowFrame_ = 0;
  int highFrame_ = 0;
  int frames_[kMaxFrames];
  int currentFrame_ = 0;
  int frameCount_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  float sheetWidth_ = 0.0f;
  float sheetHeight_ = 0.0f;
  float frameTime_ = 0.01f;
  float frameTimer_ = 0.0f;
};
