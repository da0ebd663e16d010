// The save/load screen: three slot blocks, a cursor over them; B loads the
// slot (or saves into it), Y deletes it, A closes. The slots live as the
// battle object's named values and in "save/a". The story waits on
// "loadGame" while the screen is open.
#pragma once

#include <string>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/sprite_component.h"
#include "progress/save_file.h"

class SubGame;
class TextSpriteComponent;
class WindBox;

constexpr int kSlotLineCount = 5;

// The three blocks with their texts, and the pulsing cursor.
class LoadGameDraw : public SpriteComponent {
 public:
  using SpriteComponent::SpriteComponent;
  ~LoadGameDraw() override;
  void Draw() override;

  // Lines 0 to 4 of slot 0, then of slot 1, then of slot 2.
  std::string slotLines[kSaveFileSlotCount * kSlotLineCount];
};

class LoadGame : public Actor {
 public:
  LoadGame(Game* game, SubGame* battle, bool saveMode);
  ~LoadGame() override;

  // Has the script a load changes to read ahead.
  static void PrefetchFiles();

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  const LoadGameDraw& slots() const { return *slotsDraw; }

 private:
  void ReadSaveFile();
  void WriteSaveFile();
  void RefreshTexts();
  void LoadSlot(int slot);
  void SaveSlot(int slot);
  void DeleteSlot(int slot);
  void Lock();

  ActorLink<SubGame> battle;
  ActorLink<WindBox> box;
  LoadGameDraw* slotsDraw = nullptr;
  TextSpriteComponent* titleText = nullptr;
  TextSpriteComponent* helpText = nullptr;
  uint8_t saveMode = 0;
};
