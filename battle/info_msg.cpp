#include "battle/info_msg.h"

#include "battle/sub_game.h"

InfoMsg::InfoMsg(Game* game, SubGame* battle) : Actor(game), battle_(battle) {}

void InfoMsg::Show(const char*) {}
