#include "battle/cockpit.h"

#include "battle/sub_game.h"

Cockpit::Cockpit(Game* game, SubGame*, Player*, Enemy*) : Actor(game) {
  for (const char* name : {"Player_HPRatioSize", "Player_MPRatioSize", "Player_CGRatioSize",
                           "Player_SPRatioSize", "Player_GReturnRatioSize", "Enemy_HPRatioSize",
                           "Enemy_BGRatioSize"}) {
    AddFloat(name, 0.0f);
  }
}
