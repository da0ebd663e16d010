/*
 * Runs the power-up shop over a battle: the constructor builds a window box with twelve texts and
 * an arrow, and copies the battle's HaveEXP as the gems held. Each frame's input moves the cursor,
 * changes a row's pending count or buys. Pending counts live only in this object until Confirm
 * adds them to the player's values and stores the gems left back in HaveEXP. Each accepted count
 * change recomputes the gems left from the held gems by pricing every pending level after the
 * owned ones. The destructor removes its sprites, sets the battle's GameState idle and releases
 * the story runner.
 */
#include "progress/power_up.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/globals.h"
#include "battle/game_state.h"
#include "battle/sub_game.h"
#include "framework/draw_orders.h"
#include "framework/number_text.h"
#include "framework/text_sprite_component.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "progress/upgrade_levels.h"
#include "story/image_command.h"
#include "story/script_object.h"

namespace {

constexpr Vector2 kBoxCentre = {640.0f, 288.0f};
constexpr Vector2 kBoxSize = {700.0f, 336.0f};
constexpr float kRowStep = 30.0f;
constexpr int kTitle = 0;
constexpr int kHelp = 1;
constexpr int kFirstRow = 2;
constexpr int kGemsHeld = 9;
constexpr int kGemsNeeded = 10;

// One shop row: key names the player's int value, limit is the highest level that value may reach,
// label is the row's fixed-width text and description is the message shown when the cursor lands
// on the row.
struct ShopRow {
  const char* key;  // the player's value
  int limit;
  const char* label;
  const char* description;
};
constexpr ShopRow kRows[kPowerUpRows] = {
    {"Add_HP", kUpgradeLevels, "ＨＰＵＰ　　 ", "ＨＰが上昇します"},
    {"Add_MP", kUpgradeLevels, "ＭＰ回収ＵＰ ", "ＭＰ回収力が上昇します。ＨＰが少し上昇します。"},
    {"Add_SP", kUpgradeLevels, "ＳＰ回復ＵＰ ", "ＳＰ回復力が上昇します。ＨＰが少し上昇します。"},
    {"Add_ATK", kUpgradeLevels, "打撃ＵＰ　　 ", "打撃の威力が上昇します。ＨＰがほんの少し上昇します。"},
    {"Add_MGC", kUpgradeLevels, "魔法ＵＰ　　 ", "魔法の威力が上昇します。ＨＰがほんの少し上昇します。"},
    {"Add_HealingCnt", kHealingUpgradeLevels, "回復回数ＵＰ ", "回復できる回数が増えます。"},
    {"Add_HealingPow", kHealingUpgradeLevels, "回復力ＵＰ　 ", "回復する量が上昇します。"},
};

// The first seven levels have set prices; later ones grow by a factor that
// itself grows by one step per level.
constexpr int kFirstPrices[] = {4, 9, 13, 18, 24, 29, 31};
// The factor rises by this step every level, the first seven included, so level 8 costs 31 × (1 +
// 7 × 0.0085) = 31 × 1.0595, about 32.84 before SaturatingInt.
constexpr float kFactorStep = 0.0085f;

uint32_t PlainColour() { return PackColor(200, 200, 200); }

bool Pressed(const Game& game, int button) { return game.buttons[button] == kButtonPressed; }

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Replays the whole sequence up to n on each call, because each price past the seventh builds on
// the one before; n = 1 gives 4, n = 2 gives 9, and n <= 0 runs no step and returns 0.
int PowerUpPrice(int64_t n) {
  float price = 0.0f;
  float factor = 1.0f;
  for (int64_t i = 0; i < n; ++i) {
    price = i < 7 ? static_cast<float>(kFirstPrices[i]) : price * factor;
    factor = factor + kFactorStep;
    // Absurd level counts (a damaged save) end here rather than count on.
    if (price >= 2147483648.0f) return INT_MAX;
  }
  return SaturatingInt(price);
}

PowerUpDraw::~PowerUpDraw() = default;
void PowerUpDraw::Draw() {}

PowerUp::PowerUp(Game* game, SubGame* owner) : Actor(game), battle(owner) {
  box.Reset(new WindBox(game, kBoxCentre, kBoxSize, "trial/img/box/other_box.png",
                        draw_order::kShopBox));
  draw = new PowerUpDraw(this, draw_order::kShopHidden);

  arrow = new SpriteComponent(this, draw_order::kShopArrow);
  arrow->SetTexture(game->LoadImage("trial/img/other/nexticon.png"));
  arrow->angle = 4.712389f;
  arrow->scale = 2.0f;

  heldGems_ = owner->GetInt("HaveEXP");
  gemsLeft_ = heldGems_;
  for (int row = 0; row < kPowerUpRows; ++row) itemKeys[row] = kRows[row].key;
  BuildTexts();
}

void PowerUp::BuildTexts() {
  WindBox* frame = box.get();
  const Vector2 inner = frame->innerSize;
  const float left = 70.0f - inner.x / 2.0f;
  const float top = 14.0f - inner.y / 2.0f;
  const float firstRowY = top + kRowStep + 58.0f;
  const float gemsX = inner.x / 2.0f - 56.0f;

  for (int i = 0; i < 12; ++i) {
    auto* text = new TextSpriteComponent(frame, draw_order::kShopText);
    text->font = font28;
    text->colour = PlainColour();
    // The title and the key help are centred on the box (x offset 0).
    const bool centred = i == kTitle || i == kHelp;
    text->align = centred ? TextSpriteComponent::kCentre : TextSpriteComponent::kLeft;
    text->SetOffset({centred ? 0.0f : left, top});
    texts[i] = text;
  }
  texts[kTitle]->SetText("パワーアップ");
  texts[kHelp]->SetText("↑↓ 項目選択　←→ 数指定　Ｂ 決定　Ａ 戻る");
  texts[kHelp]->SetOffset({0.0f, top + kRowStep});
  for (int row = 0; row < kPowerUpRows; ++row) {
    texts[kFirstRow + row]->SetOffset({left, firstRowY + kRowStep * static_cast<float>(row)});
  }
  // The gem counts end at their x.
  texts[kGemsHeld]->align = TextSpriteComponent::kRight;
  texts[kGemsHeld]->SetOffset({gemsX, firstRowY});
  texts[kGemsNeeded]->align = TextSpriteComponent::kRight;
  texts[kGemsNeeded]->SetOffset({gemsX, firstRowY + kRowStep});

  // The arrow belongs to this actor, so the actor's position places it, 14 pixels left of the rows
  // and 14 below row 0's top; arrowY_ keeps that y as the base MoveCursor adds row steps to.
  SetPosition({frame->x + left - 14.0f, frame->y + firstRowY + 14.0f});
  arrowY_ = y;
  RefreshTexts();
}

// The texts are owned by the box, so they are removed only while the box is still linked; the box
// gets state 1, as ProcessInput sets on the shop itself.
PowerUp::~PowerUp() {
  game()->RemoveSprite(draw);
  game()->RemoveSprite(arrow);
  if (WindBox* frame = box.get()) {
    frame->SetState(1);
    for (TextSpriteComponent* text : texts) game()->RemoveSprite(text);
  }
  SubGame* b = battle.get();
  if (b) b->SetInt("GameState", kGameIdle);
  if (ScriptObject* runner = game()->story.get()) {
    runner->Wait("none");
    // With the battle gone the runner is in another script: only released.
    if (b) runner->AdvanceLine();
  }
  game()->PlaySound("se,Decision");
}

int64_t PowerUp::TotalLevels() const {
  int64_t total = 0;
  for (int row = 0; row < kPowerUpRows; ++row) total += Level(row);
  return total;
}

int64_t PowerUp::PendingLevels() const {
  int64_t total = 0;
  for (int32_t count : pending) total += count;
  return total;
}

int PowerUp::Level(int row) const {
  const SubGame* b = battle.get();
  const Player* player = b ? b->player.get() : nullptr;
  return player ? player->GetInt(itemKeys[row]) : 0;
}

void PowerUp::RefreshTexts() {
  char shown[128];
  std::snprintf(shown, sizeof shown, "所持ジェミ %05d", gemsLeft_);
  texts[kGemsHeld]->SetText(shown);

  // The price of the level after all bought and pending ones.
  const int nextPrice = PowerUpPrice(PendingLevels() + TotalLevels() + 1);
  // A red needed-gems count means the next Right press is refused, since ChangeAmount checks this
  // same price against gemsLeft_.
  const bool cannotAfford = gemsLeft_ < nextPrice;
  texts[kGemsNeeded]->colour = cannotAfford ? PackColor(190, 20, 10) : PlainColour();
  std::snprintf(shown, sizeof shown, "必要ジェミ %05d", nextPrice);
  texts[kGemsNeeded]->SetText(shown);

  for (int row = 0; row < kPowerUpRows; ++row) {
    std::snprintf(shown, sizeof shown, "%s%02d  %02d/%02d", kRows[row].label, pending[row],
                  Level(row), kRows[row].limit);
    texts[kFirstRow + row]->SetText(shown);
  }
}

// The buttons come from the game, not the argument. A and B are checked independently, so both can
// act in one frame, while the four directions are exclusive, Up first.
void PowerUp::ProcessInput(const int*) {
  // A battle that has ended takes the shop with it, untouched.
  if (!battle) {
    SetState(1);
    return;
  }
  const Game& g = *game();
  if (Pressed(g, IK_A)) SetState(1);
  if (Pressed(g, IK_B)) Confirm();
  if (Pressed(g, IK_UP)) {
    MoveCursor(false);
  } else if (Pressed(g, IK_DOWN)) {
    MoveCursor(true);
  } else if (Pressed(g, IK_LEFT)) {
    ChangeAmount(true);
  } else if (Pressed(g, IK_RIGHT)) {
    ChangeAmount(false);
  }
}

void PowerUp::MoveCursor(bool down) {
  // Wraps both ways: Down from row 6 gives (6 + 1) % 7 = 0, Up from row 0 gives (7 + 0 - 1) % 7 =
  // 6.
  const int row = down ? (row_ + 1) % kPowerUpRows : (kPowerUpRows + row_ - 1) % kPowerUpRows;
  if (ScriptObject* runner = game()->story.get()) {
    runner->ClearName();
    runner->ShowMessage(kRows[row].description, 0.0f);
  }
  row_ = row;
  y = arrowY_ + kRowStep * static_cast<float>(row);
  game()->PlaySound("se,CursorMove");
}

// Left lowers the row's pending count, silently doing nothing at 0. Right raises it by one within
// the room left below the limit, then restores it with a cancel sound when the gems left cannot
// pay the newest pending level.
void PowerUp::ChangeAmount(bool less) {
  const int row = row_;
  int32_t& count = pending[row];
  if (less) {
    if (count == 0) return;
    count = std::max(count - 1, 0);
  } else {
    const int before = count;
    // A level above the limit (a damaged save) leaves no room, not less.
    const int64_t room = std::max<int64_t>(0, int64_t{kRows[row].limit} - Level(row));
    count = static_cast<int32_t>(std::min<int64_t>(int64_t{count} + 1, room));
    // Owned plus pending levels is the overall number of the newest pending level: 3 owned and 1
    // pending prices level 4, which costs 18.
    if (gemsLeft_ < PowerUpPrice(TotalLevels() + PendingLevels())) {
      count = before;
      game()->PlaySound("se,Cancel");
      RefreshTexts();
      return;
    }
  }
  game()->PlaySound("se,CursorMove");
  // Gems left are recomputed from heldGems_, not adjusted: with none owned and 2 pending, spent =
  // PowerUpPrice(1) + PowerUpPrice(2) = 4 + 9 = 13.
  const int64_t bought = TotalLevels();
  int64_t spent = 0;
  for (int64_t k = bought + 1; k <= bought + PendingLevels(); ++k) spent += PowerUpPrice(k);
  gemsLeft_ = ClampToInt(int64_t{heldGems_} - spent);
  RefreshTexts();
}

// Only reached while the battle is linked, since ProcessInput returns first without it; the
// player's values grow by the pending counts without overflowing.
void PowerUp::Confirm() {
  if (PendingLevels() == 0) {
    game()->PlaySound("se,Cancel");
    return;
  }
  SubGame& b = *battle.get();
  if (Player* player = b.player.get()) {
    for (int row = 0; row < kPowerUpRows; ++row) {
      player->SetInt(itemKeys[row], SaturatingAdd(player->GetInt(itemKeys[row]), pending[row]));
    }
  }
  b.SetInt("HaveEXP", gemsLeft_);
  heldGems_ = b.GetInt("HaveEXP");
  // Cleared so later prices start from the new owned levels with nothing pending.
  std::fill(std::begin(pending), std::end(pending), 0);
  b.SpawnAdvEffect("powerup/,16,160,400");
  game()->PlaySound("se,finish");
  if (ScriptObject* runner = game()->story.get()) {
    runner->SetName("ナツメ");
    runner->ShowMessage("彷徨いし魂のかけらは、新たな光となりてあなたの力とならん。", 0.0f);
  }
  ExecImageCommand(*game(), "change>nat,0,0,trial/img/chara/0041.png");
  ExecImageCommand(*game(), "action>nat>jump,0.2,ExRate,1,0.01");
  RefreshTexts();
}
