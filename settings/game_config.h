// The game-config screen: the master, music and effect volumes, a way into
// the button assignment, and a way back. The story opens it with
// "@@gameconfig" and waits; on closing it saves the volumes and sends the
// story on at its label "select". While it is open "MainState" is 1 and it
// owns the input.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/sprite_component.h"

class GameConfig;
class TextSpriteComponent;
class WindBox;

// The three volume bars and the flashing cursor; between the box and its
// texts in the draw list.
class GameConfigDraw : public SpriteComponent {
 public:
  explicit GameConfigDraw(GameConfig* screen);
  void Draw() override;

 private:
  GameConfig* screen_;  // the owner
};

class GameConfig : public Actor {
 public:
  // Selectable items in selection order.
  enum Item { kMasterVolume, kBgmVolume, kSeVolume, kButtons, kBack, kItemCount };

  explicit GameConfig(Game* game);
  ~GameConfig() override;

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  const TextSpriteComponent* item(int index) const;
  // Every text in creation order: the three headings and the five items.
  const TextSpriteComponent* text(int index) const { return texts_[index]; }
  static constexpr int kTextCount = 8;
  // The texts die with the box: none of them may be touched once this is
  // false.
  bool hasTexts() const { return static_cast<bool>(box_); }

 private:
  void StepVolume(int item);
  void MoveSelection(int step);
  void UpdateCursor();
  void UpdateFlash(float deltaTime);
  void Layout();

  ActorLink<WindBox> box_;
  TextSpriteComponent* texts_[kTextCount] = {};  // owned by the box
  GameConfigDraw* barsDraw_ = nullptr;
  int savedMainState_ = 0;
};

// A volume as a step 0..10: the integer part of volume x 10 in float, held
// to that range (a loaded file may carry any value).
int VolumeStep(float volume);
