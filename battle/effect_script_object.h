// An effect: one sprite that runs an effect script, one line a frame. The
// battle keeps them in two pools and reuses them; a free slot is one whose
// `visible` is 0.
#pragma once

#include <string>
#include <string_view>

#include "battle/script_step.h"
#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;
class SpriteComponent;
class UnitChara;

class EffectScriptObject : public Actor {
 public:
  EffectScriptObject(Game* game, SubGame* battle, int drawOrder);

  // Runs only while the fight is in play.
  void UpdateActor(float deltaTime) override;

  // Back to a free slot of its pool; its position and named values stay.
  void Reset();
  // Reset, then busy with `script` and its pictures from `folder`; the first
  // line runs in the next update.
  void Start(int script, std::string_view folder);
  // Waits `seconds` before its first line.
  void DelayStart(float seconds);

  void RunLine();
  void ParseWait(const char* argument);
  void AddPosition(const char* argument);
  void ReloadImage();
  void UpdateDelay(float deltaTime);
  void SetAnimation(const char* argument);

  SubGame* battle() const { return subGame.get(); }
  const std::string& target() const { return *target_; }

  float waitTime = 0.0f;
  float waitCount = 0.0f;
  int runState = kScriptRun;
  int line = 0;
  int scriptIndex = 0;
  SpriteComponent* sprite;  // one of this actor's components
  ActorLink<UnitChara> owner;

 protected:
  // The delay, then one line or one step of a wait.
  void Step(float deltaTime);

 private:
  ActorLink<SubGame> subGame;
  // Counts resets, so a line that ends or restarts its own effect is seen.
  unsigned starts_ = 0;
  // This effect's own cells, kept so that a frame builds no name or text.
  std::string* path_;
  std::string* target_;
  int* delay_;
  float* delayTime_;
  float* delayCount_;
};

// An effect that runs in every battle state (the story side of a battle).
class ADV_EffectScriptObject : public EffectScriptObject {
 public:
  using EffectScriptObject::EffectScriptObject;
  void UpdateActor(float deltaTime) override;
};
