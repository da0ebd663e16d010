/*
 * Builds the battle status panel as an actor with a ground sprite, a CockpitDraw panel and four
 * hidden state-mark effects. Its float and int cells are bound to the player's, enemy's and
 * battle's cells. Three tables drive construction, so each bound value, bar length and mark is set
 * up by one loop over its table. Each update turns the bound ratios into the bar-length cells that
 * the panel's draw reads. The marks are built on the game rather than on this actor and are
 * reached only through the link members.
 */
#include "battle/cockpit.h"

#include "app/game.h"
#include "battle/sub_game.h"
#include "framework/draw_orders.h"

namespace {

struct Binding {
  const char* name;
  bool fromPlayer;  // else the enemy
  const char* source;
};

// Each entry adds a panel float cell and ties it to the named cell of the player or the enemy.
constexpr Binding kRatios[] = {
    {"Player_RatioHP", true, "RatioHP"},       {"Player_RatioMP", true, "RatioMP"},
    {"Player_RatioCharge", true, "MagicRatio"}, {"Player_RatioSP", true, "RatioSP"},
    {"Player_ReturnGuard", true, "GuardRatio"}, {"Enemy_RatioHP", false, "RatioHP"},
    {"Enemy_RatioBG", false, "RatioBG"}};

constexpr Binding kCounts[] = {{"HelingCnt", true, "HealingCnt"}, {"State2", true, "State2"}};

// Each bar's displayed length and the ratio it is made from.
struct BarLength {
  const char* size;
  const char* ratio;
};

// Each size cell is rewritten from its ratio cell every update; the draw reads only the sizes.
constexpr BarLength kBarLengths[] = {{"Player_HPRatioSize", "Player_RatioHP"},
                                     {"Player_MPRatioSize", "Player_RatioMP"},
                                     {"Player_CGRatioSize", "Player_RatioCharge"},
                                     {"Player_SPRatioSize", "Player_RatioSP"},
                                     {"Player_GReturnRatioSize", "Player_ReturnGuard"},
                                     {"Enemy_HPRatioSize", "Enemy_RatioHP"},
                                     {"Enemy_BGRatioSize", "Enemy_RatioBG"}};

struct Mark {
  // A pointer to member lets the one loop in MakeMarks fill each named link.
  ActorLink<Effect> Cockpit::*link;
  const char* sheet;
  int low, high;
  float x, y;
};

// low and high bound the frame range played, and the attack and guard marks share one spot.
constexpr Mark kMarks[] = {{&Cockpit::attackMark, "attack", 3, 12, 430.0f, 332.0f},
                           {&Cockpit::guardMark, "guard", 6, 21, 430.0f, 332.0f},
                           {&Cockpit::resistMark, "resist_1", 6, 21, 710.0f, 305.0f},
                           {&Cockpit::chargeMark, "charge", 4, 12, 752.0f, 305.0f}};

}  // namespace

Cockpit::Cockpit(Game* game, SubGame* battle, Player* player, Enemy* enemy) : Actor(game) {
  SetPosition({640.0f, 360.0f});
  ground_ = new SpriteComponent(this, draw_order::kCockpitGround);
  ground_->SetTexture(game->LoadImage("trial/img/bg/ground.png"));
  ground_->SetOffset({0.0f, 115.0f});
  panel_ = new CockpitDraw(this, draw_order::kCockpitPanel);

  AddFloat("barW", 252.5f);
  auto fighter = [&](bool fromPlayer) -> const Actor* {
    // Player and Enemy have no common pointer type for the conditional operator, so the player
    // side is cast to const Actor* first.
    return fromPlayer ? static_cast<const Actor*>(player) : enemy;
  };
  for (const Binding& ratio : kRatios) {
    AddFloat(ratio.name, 0.0f);
    // A null fighter leaves the cell unbound at 0.
    if (const Actor* source = fighter(ratio.fromPlayer)) BindFloat(ratio.name, *source, ratio.source);
  }
  for (const Binding& count : kCounts) {
    AddInt(count.name, 0);
    if (const Actor* source = fighter(count.fromPlayer)) BindInt(count.name, *source, count.source);
  }
  for (const BarLength& bar : kBarLengths) AddFloat(bar.size, 0.0f);
  MakeMarks();
  AddFloat("alpha", 0.0f);
  if (battle) BindFloat("alpha", *battle, "CurtainAlpha");
}

void Cockpit::MakeMarks() {
  for (const Mark& mark : kMarks) {
    auto* effect = new Effect(game(), mark.sheet);
    effect->SetFrameRange(mark.low, mark.high);
    effect->SetFrameTime(0.05f);
    effect->sprite()->scale = 0.1f;  // a 640-pixel cell shows 64 pixels wide
    effect->SetPosition({mark.x, mark.y});
    // Every mark starts hidden.
    effect->visible = 0;
    (this->*mark.link).Reset(effect);
  }
}

void Cockpit::PrefetchMarks() {
  for (const Mark& mark : kMarks) Effect::PrefetchSheet(mark.sheet);
}

Cockpit::~Cockpit() {
  for (const Mark& mark : kMarks) {
    // Each mark still linked is set to state 1 rather than deleted here.
    if (Effect* effect = (this->*mark.link).get()) effect->SetState(1);
  }
}

void Cockpit::UpdateActor(float) {
  const float barWidth = GetFloat("barW");
  // A ratio of 0.5 with "barW" at 252.5 gives a 126.25-pixel bar.
  for (const BarLength& bar : kBarLengths) {
    *GetFloatPtr(bar.size) = GetFloat(bar.ratio) * barWidth;
  }
}
