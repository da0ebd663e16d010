// The rematch menu: a past story opponent and a difficulty to fight again.
// Deciding sets up the enemy and hands the story to "trial/script/rematch.txt";
// A backs out. The script that opens it waits; closing releases that wait.
#pragma once

#include <string>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/highlight_pulse.h"
#include "framework/sprite_component.h"
#include "framework/vector2.h"

class Rematch;
class SubGame;
class TextSpriteComponent;
class WindBox;

// The flashing bar over the selected row.
class RematchDraw : public SpriteComponent {
 public:
  RematchDraw(Rematch* menu, int drawOrder);
  ~RematchDraw() override;
  void Draw() override;

 private:
  const Rematch& menu_;  // the owner
};

constexpr int kRematchRows = 10;

// Rows listed for a story round and story progress: every opponent from the
// fourth story round on, nine in the second and third, and in the first as
// many as the story has passed (none below 0, never more than the list).
int RematchRowsShown(int saveRoundCount, int storyProgress);
// The highest difficulty, 0-based: the story round, at most 6.
int RematchMaxLevel(int saveRoundCount);

class Rematch : public Actor {
 public:
  Rematch(Game* game, SubGame* battle);
  ~Rematch() override;

  // Has what a menu and its choices read decoded and read ahead: the
  // figures, the portraits, each row's enemy files and the script the
  // choice changes to; with the running battle, also the sheets each row's
  // status file names.
  static void PrefetchFiles(SubGame* battle);

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // The selected row, the rows listed and the chosen difficulty (0-based).
  int row() const { return row_; }
  int rowCount() const { return rowCount_; }
  int level() const { return level_; }
  int brightness() const { return pulse_.bright; }
  // Row 0's name on the screen: the highlight's corner on that row.
  Vector2 firstRowCorner() const { return firstRow_; }

 private:
  void BuildList();
  void Layout();
  void MoveCursor(bool up);
  void ChangeLevel(bool up);
  void Decide();
  void HideMessage();

  ActorLink<SubGame> battle;
  ActorLink<WindBox> box;
  // Owned by the box.
  TextSpriteComponent* titleText = nullptr;
  TextSpriteComponent* helpText = nullptr;
  TextSpriteComponent* nameTexts[kRematchRows] = {};
  TextSpriteComponent* levelLabel = nullptr;
  TextSpriteComponent* levelText = nullptr;
  // Owned by this menu.
  RematchDraw* highlight = nullptr;
  SpriteComponent* portrait = nullptr;
  SpriteComponent* figure = nullptr;
  std::string portraitIds[kRematchRows];
  int figureTiles[kRematchRows] = {};
  int row_ = 0;
  int rowCount_ = 0;
  int level_ = 0;
  int highestLevel_ = 0;
  Vector2 firstRow_ = {0.0f, 0.0f};
  HighlightPulse pulse_;
};
