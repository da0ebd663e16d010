// The power-up shop: gems buy levels of the player's seven upgrades. Left
// and Right choose how many levels each row adds, B buys them all, A closes.
// The price of a level grows with the levels bought over all rows. The
// script that opens it waits; closing releases that wait and steps past it.
#pragma once

#include <cstdint>

#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/sprite_component.h"

class SubGame;
class TextSpriteComponent;
class WindBox;

// The shop's own sprite; it draws nothing.
class PowerUpDraw : public SpriteComponent {
 public:
  using SpriteComponent::SpriteComponent;
  ~PowerUpDraw() override;
  void Draw() override;
};

constexpr int kPowerUpRows = 7;

// The price of the n-th level bought overall (from 1), in single precision;
// 0 for n <= 0, and the int limit once the price no longer fits.
int PowerUpPrice(int64_t n);

class PowerUp : public Actor {
 public:
  PowerUp(Game* game, SubGame* battle);
  ~PowerUp() override;

  void ProcessInput(const int* buttons) override;

  // The player's levels over the seven rows.
  int64_t TotalLevels() const;
  const TextSpriteComponent* text(int index) const { return texts[index]; }
  int pendingCount(int row) const { return pending[row]; }
  int row() const { return row_; }
  // The gems held, and what would be left if the pending levels were bought.
  int heldGems() const { return heldGems_; }
  int gemsLeft() const { return gemsLeft_; }

 private:
  void BuildTexts();
  void RefreshTexts();
  void MoveCursor(bool down);
  void ChangeAmount(bool less);
  void Confirm();
  int64_t PendingLevels() const;
  // The player's level of a row; 0 without a player.
  int Level(int row) const;

  ActorLink<SubGame> battle;
  ActorLink<WindBox> box;
  PowerUpDraw* draw = nullptr;
  // Owned by the box: 0 title, 1 key help, 2 to 8 the rows, 9 gems held,
  // 10 gems needed, 11 never given a text.
  TextSpriteComponent* texts[12] = {};
  SpriteComponent* arrow = nullptr;
  int32_t pending[kPowerUpRows] = {};
  const char* itemKeys[kPowerUpRows] = {};
  int row_ = 0;          // under the cursor
  float arrowY_ = 0.0f;  // the arrow's y at row 0
  int heldGems_ = 0;     // the battle's gems, as of the opening or the last purchase
  int gemsLeft_ = 0;
};
