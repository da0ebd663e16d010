// Starting effects from the battle's two pools.
#include "battle/sub_game.h"

void SubGame::LoadEffectData() {}
void SubGame::CreateEffect(std::string_view, std::string_view, int) {}
void SubGame::SpawnAdvEffect(const char*) {}
void SubGame::BurstAdvEffects(const char*) {}
void SubGame::EffectRush(const char*, UnitChara&) {}
