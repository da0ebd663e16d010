// The battle object: exists while the game is in battle mode. It runs the
// story runner's lines through the battle flow commands first, keeps the
// play-through's progression as named values, judges the fight and counts
// the play and battle clocks. Its children (the fighters and the battle's
// screens) belong to the game's actor list; it reaches them through links.
#pragma once

#include <array>
#include <memory>

#include "battle/enemy.h"
#include "battle/player.h"
#include "framework/actor.h"
#include "framework/actor_link.h"

class Game;

class SubGame : public Actor {
 public:
  explicit SubGame(Game* game);
  ~SubGame() override;

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // Runs the story runner's current line if it is a battle flow command;
  // 1 when the line is not one (the story dispatcher takes it), else 0.
  int RunBattleCommand();

  void ResetBattle();
  void NextStory();
  void ShowStoryBackground();
  void SetNum(const char* argument);
  void IfGoto(const char* argument);
  void NewGame();

  void Judge(float deltaTime);
  void CountPlayTime(float deltaTime);
  void CountBattleTime(float deltaTime);

  ActorLink<Player> player;
  ActorLink<Enemy> enemy;

 private:
  void InitVariables();
  // Moves the story runner to `label`; nothing without a runner.
  void JumpStory(const char* label);
};
