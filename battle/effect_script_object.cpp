#include "battle/effect_script_object.h"

#include "battle/sub_game.h"

EffectScriptObject::EffectScriptObject(Game* game, SubGame* battle, int)
    : Actor(game), subGame(battle) {
  Reset();
}

void EffectScriptObject::Reset() { visible = 0; }
