// The story runner: holds the loaded story script and decides when its next
// line runs. Commands and screens stop the advance with a wait state; the
// player's decide input, a timer or another screen releases it.
#pragma once

#include <memory>
#include <string>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "story/message_window.h"
#include "story/script_buffer.h"

class SelectBox;

// Wait states of the runner (the main script's `state`).
enum StoryState {
  kStoryRun = 0,
  kStoryWrite = 3,
  kStoryPush = 4,
  kStoryPushed = 5,
  kStoryTimed = 6,
  kStorySelect = 7,
  kStorySelected = 8,
  kStoryMenu = 9,
  kStoryHeld = 10,
};

constexpr int kMaxChoices = 10;

class ScriptObject : public Actor {
 public:
  explicit ScriptObject(Game* game);
  ~ScriptObject() override;

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // "write", "push", "select", "time,<seconds>", "menu", "none" or any other
  // word (held until "none" or a jump; the screens hold the story so).
  // False for a word that is none of the runner's own forms.
  bool Wait(const char* word);
  // "<path>,<label>": loads the script and continues after the label.
  // false when the file could not be loaded (the runner stays where it is).
  bool ChangeScript(const char* argument);
  // "@@select": text>label,text>label,...
  void OpenChoices(const char* argument);

  // The message window ("@@msg", "@@name", "@@nameclear", "@@msgoff").
  // `speed` is passed along by the dispatcher and read by nothing.
  void ShowMessage(const char* text, float speed);
  void SetName(const char* text);
  void ClearName();
  void ClearMessageLines();
  void HideMessageWindow();

  // Moves the line on by one when below the end of the table; the screens
  // that skip their opening line use it.
  void AdvanceLine();

  ScriptBuffer& script() { return *main_; }
  const ScriptBuffer& script() const { return *main_; }
  const MessageWindow& messageWindow() const { return messageWindow_; }
  SelectBox* selectBox() const { return selectBox_.get(); }

 private:
  void ApplyChoice();
  void BuildMessageWindow();
  void PlaceNameBox(float centreY);
  void BobNextIcon(float deltaTime);

  std::unique_ptr<ScriptBuffer> main_;
  std::unique_ptr<ScriptBuffer> staging_;
  std::shared_ptr<int> nowSelect_;
  ActorLink<SelectBox> selectBox_;
  MessageWindow messageWindow_;
  char choiceLabels_[kMaxChoices][kScriptLineSize] = {};
  char choiceTexts_[kMaxChoices][kScriptLineSize] = {};
  int choiceCount_ = 0;
};
