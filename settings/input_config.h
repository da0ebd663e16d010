// The button-assignment screen: asks for a key or pad button for each of the
// twelve virtual buttons in turn, or takes the map saved in "save/CC.txt".
// The story opens it with "@@configcontroller:<mode>" (any mode but "new"
// takes the saved map when there is a good one); the game-config screen
// opens it with "new", which always asks. While it is open "MainState" is 2:
// it reads the keyboard and pad itself and no other screen takes input.
#pragma once

#include <cstdint>

#include "framework/actor.h"
#include "framework/sprite_component.h"
#include "settings/button_map_file.h"

// The dimmed screen, the prompt, the help texts and a pad picture with the
// part being asked for filled in.
class InputConfigDraw : public SpriteComponent {
 public:
  explicit InputConfigDraw(Actor* owner);
  void Draw() override;

  int promptIndex = 0;
  bool highlight[kButtonMapSize] = {};  // assignment order
};

class InputConfig : public Actor {
 public:
  // `callerMainState` is restored on closing; 0 means the story opened the
  // screen and is released when it closes.
  InputConfig(Game* game, int* keyMap, int callerMainState, const char* mode);
  ~InputConfig() override;

  void UpdateActor(float deltaTime) override;

  int step() const { return step_; }
  const int* codes() const { return codes_; }
  const InputConfigDraw* draw() const { return draw_; }

 private:
  void Assign();
  void Restart();
  // The story goes on past the command that opened this screen.
  void AdvanceStory();

  int step_ = 0;
  int codes_[kButtonMapSize];
  int* target_;
  uint8_t waitRelease_ = 0;
  // Nothing is taken until the first frame in which nothing is held, so the
  // key that opened the screen is never assigned.
  uint8_t waitFirstRelease_ = 1;
  InputConfigDraw* draw_;
  uint8_t loadMode_ = 0;
  uint8_t fileExisted_ = 0;
  int savedMainState_;
};
