/*
 * CreateImageAction splits a motion on commas, fetches the shared float cell of the sprite owner's
 * named value, and either sets it at once or creates an actor that animates it. ImageActionMove
 * steps the value at a constant speed and writes the exact target when destroyed.
 * PeriodicImageAction drives a sine around the value it found at the start, and Shake and Jump
 * supply only the angle per period and the test that restarts the phase. Each actor ends itself
 * with SetState(1) in the first update where elapsed time has reached its duration.
 */
#include "story/image_actions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "files/split_fields.h"
#include "framework/number_text.h"
#include "platform/kit.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
// Phase advances 60 units per second, so a period of 60 * duration / count phase units gives count
// swings; a duration of 2 with count 4 gives a period of 30, half a second each.
constexpr float kPhasePerSecond = 60.0f;

bool IsImageValue(std::string_view name) {
  return name == "X" || name == "Y" || name == "ExRate" || name == "Angle";
}

}  // namespace

void CreateImageAction(Game& game, const char* motion, SpriteComponent* sprite) {
  char fields[5][kFieldSize];
  SplitFields(motion, fields, ',', 5);
  const char* type = fields[0];
  const float duration = ReadFloatPrefix(fields[1]);
  const char* name = fields[2];
  // Only these four names are looked up; any other name leaves the cell null, and the motion is
  // refused with a message.
  std::shared_ptr<float> value = IsImageValue(name) ? sprite->owner()->FloatCell(name) : nullptr;
  if (!value) {
    PrintDebugText("ImageAction: \"%s\" is not X, Y, ExRate or Angle\n", name);
    return;
  }

  // An unknown motion type creates nothing and prints nothing.
  if (std::strcmp(type, "move") == 0) {
    const float target = ReadFloatPrefix(fields[3]);
    // A move of zero or negative duration sets the value at once, which also keeps the speed's
    // division by the duration away from zero.
    if (duration <= 0.0f) {
      *value = target;
    } else {
      new ImageActionMove(&game, std::move(value), duration, target);
    }
  } else if (std::strcmp(type, "shake") == 0) {
    new ImageActionShake(&game, std::move(value), duration, ReadIntPrefix(fields[3]),
                         ReadFloatPrefix(fields[4]));
  } else if (std::strcmp(type, "jump") == 0) {
    new ImageActionJump(&game, std::move(value), duration, ReadIntPrefix(fields[3]),
                        ReadFloatPrefix(fields[4]));
  }
}

// From 100 to 40 over 2 seconds this gives a speed of 30 per second and a direction of -1.
ImageActionMove::ImageActionMove(Game* game, std::shared_ptr<float> value, float duration,
                                 float target)
    : Actor(game),
      duration_(duration),
      target_(target),
      speed_(std::fabs(*value - target) / duration),
      direction_(*value > target ? -1 : 1),
      value_(std::move(value)) {}

// The steps only come close; the end is exact.
ImageActionMove::~ImageActionMove() { *value_ = target_; }

void ImageActionMove::UpdateActor(float deltaTime) {
  if (duration_ > elapsed_) {
    *value_ += static_cast<float>(direction_) * speed_ * deltaTime;
    // The value moves before elapsed grows, so it moves in every frame that starts short of the
    // duration; the next update ends the actor, and the destructor then writes the target.
    elapsed_ += deltaTime;
  } else {
    SetState(1);
  }
}

PeriodicImageAction::PeriodicImageAction(Game* game, std::shared_ptr<float> value, float duration,
                                         int count, float amplitude)
    : Actor(game),
      duration_(duration),
      amplitude_(amplitude),
      base_(*value),
      // No swings at all: an endless period keeps the sine at 0.
      period_(count != 0 ? std::fabs(kPhasePerSecond * duration / static_cast<float>(count))
                         : std::numeric_limits<float>::infinity()),
      value_(std::move(value)) {}

// A shake with period 30 at phase 7.5 has angle 2π/30 * 7.5 = π/2, so the value is base +
// amplitude.
void PeriodicImageAction::UpdateActor(float deltaTime) {
  if (duration_ > elapsed_) {
    *value_ =
        static_cast<float>(base_ + amplitude_ * std::sin(AnglePerPeriod() / period_ * phase_));
    elapsed_ += deltaTime;
    // The phase that was just used restarts from 0 once it passes the period, before this frame's
    // advance is added; Jump also restarts at exactly the period.
    phase_ = (PeriodIsOver(phase_, period_) ? 0.0f : phase_) + kPhasePerSecond * deltaTime;
  } else {
    *value_ = base_;
    SetState(1);
  }
}

double ImageActionShake::AnglePerPeriod() const { return kTwoPi; }
bool ImageActionShake::PeriodIsOver(float phase, float period) const { return phase > period; }

// Half a turn keeps the sine at or above 0, so a jump only moves towards the amplitude's sign.
double ImageActionJump::AnglePerPeriod() const { return kPi; }
bool ImageActionJump::PeriodIsOver(float phase, float period) const { return phase >= period; }
