// The battle's notice: one line in a window box near the top of the screen,
// shown for two seconds.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/text_sprite_component.h"
#include "framework/wind_box.h"

class SubGame;

class InfoMsg : public Actor {
 public:
  InfoMsg(Game* game, SubGame* battle);
  ~InfoMsg() override;

  void UpdateActor(float deltaTime) override;

  // A UTF-8 line without a line break; replaces any notice shown.
  void Show(const char* text);

  // Null once the box is gone (at shut-down it goes before the notice).
  WindBox* box() const { return box_.get(); }
  TextSpriteComponent* text() const { return box_ ? text_ : nullptr; }
  float shownTime() const { return shownTime_; }

 private:
  ActorLink<WindBox> box_;
  TextSpriteComponent* text_;  // a component of the box
  float stayTime_ = 0.0f;      // how long the notice stays, seconds
  float shownTime_ = 0.0f;     // seconds since it was shown
};
