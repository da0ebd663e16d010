// Motions of a story image: short-lived actors that animate one of the
// image's named floats ("X", "Y", "ExRate" or "Angle") every frame. Each holds
// the value's cell itself, so it may outlive the image.
#pragma once

#include <memory>

#include "framework/actor.h"
#include "framework/sprite_component.h"

class Game;

// motion: "move,duration,name,target", "shake,duration,name,count,amplitude"
// or "jump,duration,name,count,amplitude", on the float `name` of the
// sprite's owner.
void CreateImageAction(Game& game, const char* motion, SpriteComponent* sprite);

// Moves the value to its target at a constant speed and leaves it exactly
// there.
class ImageActionMove : public Actor {
 public:
  ImageActionMove(Game* game, std::shared_ptr<float> value, float duration, float target);
  ~ImageActionMove() override;

  void UpdateActor(float deltaTime) override;

 private:
  float duration_;
  float target_;
  float speed_;  // units per second
  int direction_;
  float elapsed_ = 0.0f;
  std::shared_ptr<float> value_;
};

// Swings the value around the base it had at the start, `count` times within
// the duration, and leaves it at that base.
class PeriodicImageAction : public Actor {
 public:
  PeriodicImageAction(Game* game, std::shared_ptr<float> value, float duration, int count,
                      float amplitude);

  void UpdateActor(float deltaTime) override;

 private:
  // The sine's angle over one period.
  virtual double AnglePerPeriod() const = 0;
  virtual bool PeriodIsOver(float phase, float period) const = 0;

  float duration_;
  float amplitude_;
  float base_;
  float elapsed_ = 0.0f;
  float phase_ = 0.0f;  // runs at 60 per second
  float period_;        // in phase units
  std::shared_ptr<float> value_;
};

// A full sine per period: out to one side, through the base, out to the other.
class ImageActionShake : public PeriodicImageAction {
 public:
  using PeriodicImageAction::PeriodicImageAction;

 private:
  double AnglePerPeriod() const override;
  bool PeriodIsOver(float phase, float period) const override;
};

// Half a sine per period: away from the base towards the amplitude's sign and
// back, one hop each time.
class ImageActionJump : public PeriodicImageAction {
 public:
  using PeriodicImageAction::PeriodicImageAction;

 private:
  double AnglePerPeriod() const override;
  bool PeriodIsOver(float phase, float period) const override;
};
