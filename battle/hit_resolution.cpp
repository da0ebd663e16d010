// What a landing hit does to the fighters.
#include "battle/sub_game.h"

void SubGame::Damage(const char*, bool, int) {}
