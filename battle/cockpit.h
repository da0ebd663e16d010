// The status panel: both fighters' bars, the player's heal charges, the four
// state marks and the floor under the fighters. It keeps no state of its
// own: its values share the fighters' and the curtain's cells, and it draws
// at the curtain's alpha so it fades with the battle layer.
#pragma once

#include "battle/effect.h"
#include "framework/actor.h"
#include "framework/actor_link.h"
#include "framework/sprite_component.h"

class SubGame;
class Player;
class Enemy;

class CockpitDraw : public SpriteComponent {
 public:
  // Loads the three item icons.
  CockpitDraw(Actor* owner, int drawOrder);
  void Draw() override;

  int itemIcon;
  int emptyItemIcon;
  int state2Icon;
};

class Cockpit : public Actor {
 public:
  // The fighters' and the battle's cells must exist: they are bound here.
  // A value whose source is missing reads 0.
  Cockpit(Game* game, SubGame* battle, Player* player, Enemy* enemy);
  ~Cockpit() override;

  // Has the marks' sheets decoded ahead of a panel being built.
  static void PrefetchMarks();

  // The bars' lengths from the bound ratios, every frame.
  void UpdateActor(float deltaTime) override;

  CockpitDraw* panel() const { return panel_; }
  SpriteComponent* ground() const { return ground_; }

  ActorLink<Effect> resistMark;
  ActorLink<Effect> chargeMark;
  ActorLink<Effect> attackMark;
  ActorLink<Effect> guardMark;

 private:
  void MakeMarks();

  SpriteComponent* ground_;
  CockpitDraw* panel_;
};
