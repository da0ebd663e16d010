// An animation cut from a sheet of 640x640 frames: the panel's state marks.
// It loops through the sheet, or bounces between two frames once a range is
// set.
#pragma once

#include <string>
#include <vector>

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
  // the sheet before; the range, direction and timer carry over. The sheet
  // already shown, or one kept, is not cut again: no file is read.
  void LoadSheet(const char* sheetName);
  // Cuts a sheet now and keeps it for the effect's life, so that showing it
  // in a fight reads no file.
  void KeepSheet(const char* sheetName);
  // Has that sheet decoded ahead of a LoadSheet.
  static void PrefetchSheet(const char* sheetName);
  void SetFrameRange(int low, int high);
  void SetFrameTime(float seconds);

  EffectDraw* sprite() const { return sprite_; }
  int frameCount() const { return Shown().frameCount; }
  int currentFrame() const { return currentFrame_; }

 private:
  struct CutSheet {
    std::string name;
    int sheet = -1;  // the whole picture, from the game's cache
    int frames[kMaxFrames];
    int frameCount = 0;
  };
  // The sheet's frames, all -1 when it has no whole cell.
  CutSheet Cut(const char* sheetName);
  // Shows frame `index`, or nothing when the sheet has no such frame.
  void ShowFrame(int index);
  static void Release(const CutSheet& cut);
  // The frames of the sheet shown, unless it is a kept one.
  void ReleaseFrames();
  const CutSheet& Shown() const { return shownKept_ >= 0 ? kept_[shownKept_] : own_; }

  EffectDraw* sprite_;
  bool backward_ = false;
  int lowFrame_ = 0;
  int highFrame_ = 0;
  // The sheet shown is the kept one at `shownKept_`, or else `own_`.
  CutSheet own_;
  std::vector<CutSheet> kept_;
  int shownKept_ = -1;
  int currentFrame_ = 0;
  float frameTime_ = 0.01f;
  float frameTimer_ = 0.0f;
};
