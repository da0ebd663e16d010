// The battle object: exists while the game is in battle mode. It runs the
// story runner's lines through the battle flow commands first, keeps the
// play-through's progression as named values, judges the fight and counts
// the play and battle clocks. Its children (the fighters and the battle's
// screens) belong to the game's actor list; it reaches them through links.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/cockpit.h"
#include "battle/curtain.h"
#include "battle/effect_kind.h"
#include "battle/effect_script_object.h"
#include "battle/enemy.h"
#include "battle/info_msg.h"
#include "battle/player.h"
#include "battle/progression.h"
#include "framework/actor.h"
#include "framework/actor_link.h"

class Game;
class Rematch;

class SubGame : public Actor {
 public:
  explicit SubGame(Game* game);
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

  // Effects: by kind id for the fight; by script index for the story side.
  void CreateEffect(std::string_view caller, std::string_view target, int kind);
  void SpawnAdvEffect(const char* text);
  void BurstAdvEffects(const char* text);
  // `owner` is the fighter of the effect whose script asked; null for none.
  void EffectRush(const char* text, UnitChara* owner);
  // The lowest free slot of each pool, -1 when all are busy.
  int FindFreeEffect() const;
  int FindFreeAdvEffect() const;
  // A kind's script index and picture folder; false for an unknown id.
  static bool EffectFolderOf(int id, int& scriptIndex, std::string_view& folder);
  // A landing hit on "player" or "enemy"; kind 0 normal, 1 break, 2 homing.
  void Damage(const char* who, bool isMagic, int kind);

  ActorLink<Player> player;
  ActorLink<Enemy> enemy;
  ActorLink<Cockpit> cockpit;
  ActorLink<Curtain> curtain;
  ActorLink<InfoMsg> infoMsg;
  // The rematch menu "@@Rematch" opened; one is open at a time.
  ActorLink<Rematch> rematch;
  std::array<ActorLink<EffectScriptObject>, 50> effectPool;
  std::array<ActorLink<ADV_EffectScriptObject>, 30> advEffectPool;

  // Filled once when the battle is built: starting an effect reads no file.
  std::map<std::string, EffectKind, std::less<>> effectKinds;
  std::unique_ptr<EffectScriptTable> effectScripts;
  int effectScriptCount = 0;

 private:
  void InitVariables();
  void RetireChildren();
  // The panel's four marks hidden, the enemy's charge cleared.
  void HideMarks();
  // The effect-script list and the kinds.
  void LoadEffectData();
  void RegisterEffects();
  // Moves the story runner to `label`; nothing without a runner.
  void JumpStory(const char* label);
  // Has the sheets of each awaited status file that has been read decoded
  // ahead, and stops waiting for it.
  void PrefetchArrivedLooks();

  // Status files read ahead whose sheets are not yet asked for.
  std::vector<std::string> awaitedLooks_;
  Progression progression;
};
