// The save/load screen: three slot blocks, a cursor over them; B loads the
// slot (or saves into it), Y deletes it, A closes. The slots live as the
// battle object's named values and in "save/a". The story waits on
// "loadGame" while the screen is open.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/highlight_pulse.h"
#include "framework/sprite_component.h"
#include "progress/save_file.h"
#include "progress/save_slot_values.h"

class LoadGame;
class SubGame;
class TextSpriteComponent;
class WindBox;

constexpr int kSlotLineCount = 5;

// The three blocks with their texts, and the pulsing cursor.
class LoadGameDraw : public SpriteComponent {
 public:
  LoadGameDraw(LoadGame* screen, int drawOrder);
  ~LoadGameDraw() override;
  void Draw() override;

  // Lines 0 to 4 of slot 0, then of slot 1, then of slot 2.
  std::string slotLines[kSaveFileSlotCount * kSlotLineCount];

 private:
  const LoadGame& screen_;  // the owner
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
  // The slot under the cursor.
  int cursor() const { return cursor_; }
  // After a save or a delete every button is ignored for a second.
  bool locked() const { return locked_; }
  int brightness() const { return pulse_.bright; }

 private:
  // A write of "save/a" handed over and not yet known to be on the disk,
  // with what the slots it changed held before it.
  struct SlotWrite {
    int ticket;
    std::map<int, SaveSlotRecord> before;
  };

  void ReadSaveFile();
  // Hands the slots over to be written; `before` is what `slot` held.
  void WriteSaveFile(int slot, SaveSlotRecord before);
  // Looks at the writes handed over: a slot whose write failed shows again
  // what the file holds, and the help line says that the save was not made.
  void CheckWrites();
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
  std::deque<SlotWrite> writes;  // oldest first, as the kit carries them out
  float noticeLeft = 0.0f;       // seconds the help line still shows the notice
  int cursor_ = 0;
  bool locked_ = false;
  float lockedTime_ = 0.0f;  // seconds of the lock gone by
  HighlightPulse pulse_;
};
