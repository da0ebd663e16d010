// The battle object: exists while the game is in battle mode. It runs the
// story runner's lines through the battle flow commands first, judges the
// fight and lands its hits, and owns its children: the fighters, the panel,
// the curtain, the notice and the effect pools. It keeps the play-through's
// progression as its named values, where scripts reach them. Its children
// belong to the game's actor list; it reaches them through links.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/cockpit.h"
#include "battle/curtain.h"
#include "battle/effect_pools.h"
#include "battle/enemy.h"
#include "battle/info_msg.h"
#include "battle/player.h"
#include "battle/progress_hooks.h"
#include "battle/progression.h"
#include "framework/actor.h"
#include "framework/actor_link.h"

class Game;
class Rematch;

class SubGame : public Actor {
 public:
  // `progress` reaches the save file and the screens of progress/.
  SubGame(Game* game, const ProgressHooks& progress);
  ~SubGame() override;

  // Name the files a battle reads to the kit ahead of use, from the flow
  // lines of a story script as it is loaded: what building a battle reads,
  // the enemy files of "<move>,<status>", and the story script of a chapter.
  static void PrefetchFiles();
  static void PrefetchEnemyFiles(const char* text);
  static void PrefetchStory(int storyProgress);
  // The sheets the status file of "<move>,<status>" names, decoded ahead as
  // soon as the file's read-ahead has arrived (looked for every frame).
  void PrefetchEnemyLook(const char* text);

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // Runs the story runner's current line if it is a battle flow command;
  // 1 when the line is not one (the story dispatcher takes it), else 0.
  int RunBattleCommand();

  void ResetBattle();
  void CloseCurtain();
  // "<move>,<status>": the enemy's move script and status file.
  void SetEnemy(const char* text, bool keepRound);
  void NextStory();
  void ShowStoryBackground();
  void SetNum(const char* argument);
  // What "@@SetNum" makes of a number cell holding `x` with its number and
  // operator fields; nullopt when the result is no number (0/0 and the
  // like), which changes nothing.
  static std::optional<float> SetNumResult(float x, const char* number, const char* op);
  void IfGoto(const char* argument);
  void NewGame();

  void Judge(float deltaTime);
  void CountPlayTime(float deltaTime);
  void CountBattleTime(float deltaTime);

  // Effects, started from the pools (see EffectPools).
  void CreateEffect(std::string_view caller, std::string_view target, int kind) {
    effects.CreateEffect(caller, target, kind);
  }
  void SpawnAdvEffect(const char* text) { effects.SpawnAdvEffect(text); }
  void BurstAdvEffects(const char* text) { effects.BurstAdvEffects(text); }
  void EffectRush(const char* text, UnitChara* owner) { effects.EffectRush(text, owner); }
  int FindFreeEffect() const { return effects.FindFreeEffect(); }
  int FindFreeAdvEffect() const { return effects.FindFreeAdvEffect(); }
  static bool EffectFolderOf(int id, int& scriptIndex, std::string_view& folder) {
    return EffectPools::EffectFolderOf(id, scriptIndex, folder);
  }
  // A landing hit on "player" or "enemy"; kind 0 normal, 1 break, 2 homing.
  void Damage(const char* who, bool isMagic, int kind);

  const ProgressHooks& progress() const { return progress_; }

  ActorLink<Player> player;
  ActorLink<Enemy> enemy;
  ActorLink<Cockpit> cockpit;
  ActorLink<Curtain> curtain;
  ActorLink<InfoMsg> infoMsg;
  // The rematch menu "@@Rematch" opened; one is open at a time.
  ActorLink<Rematch> rematch;
  EffectPools effects;

 private:
  void InitVariables();
  void RetireChildren();
  // The panel's four marks hidden, the enemy's charge cleared.
  void HideMarks();
  // Moves the story runner to `label`; nothing without a runner.
  void JumpStory(const char* label);
  // Has the sheets of each awaited status file that has been read decoded
  // ahead, and stops waiting for it.
  void PrefetchArrivedLooks();

  const ProgressHooks& progress_;
  // Status files read ahead whose sheets are not yet asked for.
  std::vector<std::string> awaitedLooks_;
  Progression progression;
};
