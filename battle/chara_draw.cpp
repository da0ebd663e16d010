#include "battle/chara_draw.h"

#include "battle/unit_chara.h"
#include "framework/draw_orders.h"

CharaDraw::CharaDraw(UnitChara* owner) : SpriteComponent(owner, draw_order::kFighters) {}

void CharaDraw::Draw() {}
