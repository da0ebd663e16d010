#include "battle/effect.h"

Effect::Effect(Game* game, const char* sheetName) : Actor(game) { LoadSheet(sheetName); }

void Effect::LoadSheet(const char*) {}
void Effect::SetFrameRange(int, int) {}
void Effect::SetFrameTime(float) {}
