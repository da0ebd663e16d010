#include "battle/curtain.h"

#include "battle/sub_game.h"

Curtain::Curtain(Game* game, SubGame* battle) : Actor(game), battle_(battle) {}

void Curtain::Fade(bool, float) {}
