// The one game object: input arrays, settings, caches, the actor and sprite
// lists, and the frame's update. It lives for the whole run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/actor_link.h"
#include "framework/vector2.h"
#include "framework/virtual_buttons.h"
#include "story/variables.h"

class Actor;
class SpriteComponent;
class DrawMemoryUsage;
class ScriptObject;
class SubGame;
struct ScriptBuffer;

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The start-up sequence; false when the kit does not start.
  bool Initialize();
  void PollInput();
  // This frame's press of a virtual button, or release of a key: the two
  // arrays encode their states differently.
  bool ButtonOrKeyHit(int button, int key) const {
    return buttons[button] == kButtonPressed || keys[key] == kKeyStateReleased;
  }
  void Update();
  // Runs the story runner's current line: the story's command table with the
  // commands that reach other folders added. Always 1, which no caller reads.
  int RunStoryLine();
  // Names to the kit what the lines of a freshly loaded story script will
  // read: the story's words and the battle flow's.
  void PrefetchScript(const ScriptBuffer& script);
  // Calls every sprite's draw in draw order.
  void Draw();
  // Deletes every actor, newest first.
  void DeleteAllActors();

  void AddActor(Actor* actor);
  void RemoveActor(Actor* actor);
  void AddSprite(SpriteComponent* sprite);
  void RemoveSprite(SpriteComponent* sprite);

  // Image handle by path, loaded once per run; a failed path reports once and
  // then gives -1 silently.
  int LoadImage(std::string_view path);

  // Sound handle by path, loaded once per run like images.
  int LoadSound(std::string_view path);
  // Plays "bgm,<name>,<seconds>", "bgm,stop,<seconds>", "se,<name>" or
  // "voice,<name>".
  void PlaySound(const char* command);
  // Music volume at a fade factor, 0..127.
  int BgmVolume(float fade);
  void ApplySeVolume();
  void ApplySeVolumeToSlot(int index);

  // Story variables. Names are cut to their limit before every look-up.
  VarRecord* FindVariable(const char* name);
  // Creates the record unless one of that name exists; returns the record.
  VarRecord* AddVariable(const char* name, float value, const char* text, uint8_t save);
  // Writes `text` into `out` (outSize bytes) with every [name,kind] replaced.
  void ExpandVariables(char* out, size_t outSize, const char* text);
  void ClearVariables();

  // Settings cells ("MainState"; "MasterVolume", "BGMVolume", "SEVolume");
  // null when absent.
  int* IntSetting(const std::string& name);
  float* FloatSetting(const std::string& name);

  // The three volumes in "save/config.txt". LoadConfig takes a good file and
  // applies it (false leaves the volumes alone); SaveConfig replaces the file
  // whole or, saying so on the debug text, not at all.
  bool LoadConfig();
  void SaveConfig();

  const std::vector<Actor*>& actors() const { return actors_; }
  const std::vector<SpriteComponent*>& sprites() const { return sprites_; }

  int keys[256] = {};
  int pad[12] = {};
  int mouse[5] = {};
  Vector2 mousePosition;
  int keyMap[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int mappedButtons[12] = {};
  int buttons[12] = {};
  ButtonMapper mapper;
  std::unique_ptr<IInputProvider> input;

  StoryVariables variables;

  std::map<std::string, std::shared_ptr<int>> intSettings;
  std::map<std::string, std::shared_ptr<float>> floatSettings;

  uint8_t running = 1;
  int64_t lastCount = 0;
  uint8_t subGameRunning = 0;

  std::map<std::string, int, std::less<>> soundCache;
  int currentBgm = 0;
  int voice = 0;
  int seRing[9] = {};
  int seIndex = 0;
  int bgmChannel[2] = {-1, -1};
  uint8_t bgmSlot = 1;
  uint8_t bgmFading = 0;
  float fadeElapsed = 0.0f;
  float fadeDuration = 0.0f;
  std::map<std::string, int, std::less<>> imageCache;

  ActorLink<DrawMemoryUsage> memoryOverlay;
  ActorLink<ScriptObject> story;
  ActorLink<SubGame> subGame;  // the battle while one runs

 private:
  // The handle cached for `path`, or what `load` gives for it, cached either
  // way; a failed load (-1) is reported once through `report`.
  static int LoadCached(std::map<std::string, int, std::less<>>& cache, std::string_view path,
                        int (*load)(const char* path), void (*report)(const char* path));
  void ReadDevices();
  void StartBgm(int sound, float fadeSeconds);
  void StepBgmFade();
  float SettingOrZero(const char* name);
  void DispatchInputHooks();
  void DeleteDeadActors();

  // The devices as they were in the previous frame.
  uint8_t previousKeys_[256] = {};
  uint32_t previousPad_ = 0;
  uint32_t previousMouse_ = 0;

  uint8_t updatingActors_ = 0;
  std::vector<Actor*> actors_;         // owned, in creation order
  std::vector<Actor*> pendingActors_;  // made during a dispatch, joining after the update
  std::vector<SpriteComponent*> sprites_;  // ascending draw order, not owned
};
