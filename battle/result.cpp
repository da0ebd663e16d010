/*
 * Scores a won battle and shows the score in a message box, one button press at a time. The free
 * functions turn the clear time, the HP ratio, the reward and the round count into ranks, bonuses
 * and gems. Result calls these functions on its first three presses, and the fourth press closes
 * the screen. The gem award reads both bonuses that the earlier presses stored, so the order time,
 * HP, gems must hold. While the screen is open, the battle stays in its result state and the story
 * waits.
 */
#include "battle/result.h"

#include <cmath>
#include <cstdint>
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
#include "story/script_object.h"

namespace {

constexpr Vector2 kCentre = {640.0f, 360.0f};
constexpr Vector2 kBoxSize = {384.0f, 252.0f};

// First match wins; the last line catches everything else.
struct TimeRankLine {
  float below;
  ResultRank rank;
};
// Limits on the clear time divided by the target. For example, 90 s against a target of 200 gives
// 0.45, which is not below 0.4 but is below 0.7, so the rank is A with a bonus of 0.65.
constexpr TimeRankLine kTimeRanks[] = {
    {0.4f, {"S", 0.75f}}, {0.7f, {"A", 0.65f}}, {0.8f, {"B", 0.55f}}, {0.9f, {"C", 0.525f}}};
constexpr ResultRank kSlowest = {"D", 0.0f};

struct HpRankLine {
  float above;
  ResultRank rank;
};
// Checked from the top with a strict greater-than, so a ratio of exactly 0.8 ranks A, not S.
constexpr HpRankLine kHpRanks[] = {
    {0.8f, {"S", 0.75f}}, {0.5f, {"A", 0.65f}}, {0.4f, {"B", 0.55f}}, {0.3f, {"C", 0.525f}}};

// Caps the 1.3 multiplier, so the most it can add is a factor of 1.3 to the fourth power, about
// 2.86.
constexpr int kMaxRoundFactors = 4;

// Presses in one cycle: time, HP, gems, close.
constexpr int kSteps = 4;
// The prompt bobs one pixel down every step of at least this long, and
// back up after this many steps.
constexpr float kBobStepSeconds = 0.12f;
constexpr int kBobSteps = 5;

// The four buttons that step the screen, in the order they are tested.
constexpr int kStepButtons[] = {IK_B, IK_A, IK_X, IK_Y};

}  // namespace

ResultRank RankOfTime(int minutes, int seconds, int clearTime) {
  // Without a target there is nothing to be quick against.
  if (clearTime == 0) return kSlowest;
  // The multiply is done in 64 bits, so a large minutes value cannot overflow int before the
  // conversion.
  const float total = static_cast<float>(int64_t{60} * minutes + seconds);
  const float quotient = total / static_cast<float>(clearTime);
  // Flooring to hundredths means 0.399 ranks as 0.39 and gets S, while 0.4 itself falls to A.
  const float hundredths = std::floor(quotient * 100.0f) / 100.0f;
  for (const TimeRankLine& line : kTimeRanks) {
    if (hundredths < line.below) return line.rank;
  }
  return kSlowest;
}

ResultRank RankOfHp(float ratioHP) {
  for (const HpRankLine& line : kHpRanks) {
    if (ratioHP > line.above) return line.rank;
  }
  // A D still earns the share of HP that is left.
  return {"D", ratioHP};
}

int HpPercent(float ratioHP) { return SaturatingInt(ratioHP * 100.0f); }

int AwardedGems(int reward, float hpBonus, float timeBonus, int roundCount) {
  float gems = static_cast<float>(reward);
  // The bonus is truncated to a whole number before it is added. For example, a reward of 100 with
  // bonuses of 0.75 and 0.65 gives 100 + 140 = 240, and two rounds then multiply that by 1.3
  // twice.
  gems = gems + static_cast<float>(SaturatingInt((hpBonus + timeBonus) * gems));
  // A roundCount of zero or below applies no factor.
  for (int i = 0; i < roundCount && i < kMaxRoundFactors; ++i) gems = gems * 1.3f;
  return SaturatingInt(gems);
}

Result::Result(Game* game, SubGame* owner) : Actor(game), battle(owner) {
  if (ScriptObject* runner = game->story.get()) runner->Wait("result");
  owner->SetInt("GameState", kGameResult);
  SetPosition(kCentre);
  box.Reset(new WindBox(game, kCentre, kBoxSize, "trial/img/box/msg_box.png",
                        draw_order::kResultBox));
  Layout();
  // The prompt's laid-out height is stored as the bob's rest position, so Layout must run first.
  promptY_ = promptText->offset().y;
  promptStartY_ = promptY_;

  visible = 1;
  box->visible = 1;
  game->PlaySound("se,guardStand");
}

void Result::Layout() {
  WindBox* owner = box.get();
  const float s = static_cast<float>(font28Size);
  // The first row sits half a line below the box's inner top. The time row is two lines lower, and
  // each later row is 1.5 lines lower still. The prompt gets 10 extra pixels.
  const float y0 = -owner->innerSize.y / 2.0f + s / 2.0f;
  const float y1 = y0 + 2.0f * s;
  const float y2 = y1 + 1.5f * s;
  const float y3 = y2 + 1.5f * s;
  const float y4 = y3 + 1.5f * s + 10.0f;

  struct Placed {
    TextSpriteComponent** text;
    const char* shown;
    Vector2 offset;
    int align;
  };
  using T = TextSpriteComponent;
  // In creation order; the value texts start empty.
  const Placed texts[] = {
      {&titleText, "- リザルト -", {0.0f, y0}, T::kCentre},
      {&timeLabel, "撃破時間", {-140.0f, y1}, T::kLeft},
      {&hpLabel, "残りHP", {-140.0f, y2}, T::kLeft},
      {&gemLabel, "獲得ジェミ", {-140.0f, y3}, T::kLeft},
      {&timeText, "", {112.0f, y1}, T::kRight},
      {&hpText, "", {112.0f, y2}, T::kRight},
      {&timeRankText, "", {140.0f, y1}, T::kRight},
      {&hpRankText, "", {140.0f, y2}, T::kRight},
      {&gemText, "", {140.0f, y3}, T::kRight},
      {&promptText, "Press any button.", {0.0f, y4}, T::kCentre},
  };
  for (const Placed& placed : texts) {
    auto* text = new TextSpriteComponent(owner, draw_order::kResultText);
    text->font = font28;
    text->colour = PackColor(200, 200, 200);
    text->align = placed.align;
    text->SetText(placed.shown);
    text->SetOffset(placed.offset);
    *placed.text = text;
  }
}

Result::~Result() {
  // The texts belong to the box: taken off now, deleted with it.
  if (WindBox* owner = box.get()) {
    // The box is retired before its texts are removed from the game's sprite list.
    owner->SetState(1);
    for (TextSpriteComponent* text : {titleText, timeLabel, hpLabel, gemLabel, timeText, hpText,
                                      timeRankText, hpRankText, gemText, promptText}) {
      game()->RemoveSprite(text);
    }
  }
  if (ScriptObject* runner = game()->story.get()) runner->Wait("none");
  game()->PlaySound("se,Stopping");
}

void Result::ProcessInput(const int*) {
  if (!visible) return;
  // A battle that has ended leaves nothing to sum up.
  if (!battle) {
    SetState(1);
    return;
  }
  // Only the first pressed button in this list counts, so each frame advances at most one step.
  for (int button : kStepButtons) {
    if (game()->buttons[button] == kButtonPressed) {
      NextStep();
      return;
    }
  }
}

void Result::NextStep() {
  // The fourth press wraps step_ back to 0, which reaches the default case and closes the screen.
  step_ = (step_ + 1) % kSteps;
  switch (step_) {
    case 1:
      RankTime();
      game()->PlaySound("se,step");
      break;
    case 2:
      RankHP();
      game()->PlaySound("se,step");
      break;
    case 3:
      AwardGems();
      game()->PlaySound("se,finish");
      break;
    default:
      game()->PlaySound("se,Decision");
      SetState(1);
      break;
  }
}

void Result::RankTime() {
  SubGame& b = *battle.get();
  const Enemy* enemy = b.enemy.get();
  const int minutes = b.GetInt("GameTimMin");
  const int seconds = b.GetInt("GameTimSec");
  // Without an enemy, the target is 0, so the rank is D with no bonus.
  const ResultRank rank = RankOfTime(minutes, seconds, enemy ? enemy->GetInt("clearTim") : 0);
  timeBonus_ = rank.bonus;
  // The texts live in the box, so they are written only while the box exists. The bonus is kept
  // either way for the gem step.
  if (!box) return;
  timeRankText->SetText(rank.letter);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%02d:%02d", minutes, seconds);
  timeText->SetText(shown);
}

void Result::RankHP() {
  const Player* player = battle->player.get();
  // Without a player, the ratio is 0, which ranks D with a bonus of 0.
  const float ratio = player ? player->GetFloat("RatioHP") : 0.0f;
  const ResultRank rank = RankOfHp(ratio);
  hpPercent_ = HpPercent(ratio);
  hpBonus_ = rank.bonus;
  if (!box) return;
  hpRankText->SetText(rank.letter);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%d％", hpPercent_);
  hpText->SetText(shown);
}

void Result::AwardGems() {
  SubGame& b = *battle.get();
  const Enemy* enemy = b.enemy.get();
  const int gems =
      AwardedGems(enemy ? enemy->GetInt("HaveEXP") : 0, hpBonus_, timeBonus_, b.GetInt("RoundCnt"));
  // The gems are added to the battle's own total, and the addition saturates instead of wrapping.
  b.SetInt("HaveEXP", SaturatingAdd(b.GetInt("HaveEXP"), gems));
  if (box) gemText->SetText(std::to_string(gems));
}

void Result::UpdateActor(float deltaTime) {
  if (visible) BobPrompt(deltaTime);
}

void Result::BobPrompt(float deltaTime) {
  bobTimer_ += deltaTime;
  if (!(bobTimer_ > kBobStepSeconds)) return;
  bobTimer_ = 0.0f;
  promptY_ += 1.0f;
  bobSteps_ += 1;
  // The prompt moves down one pixel on each of five steps and returns to its start on the sixth.
  if (bobSteps_ > kBobSteps) {
    promptY_ = promptStartY_;
    bobSteps_ = 0;
  }
  if (box) promptText->SetOffset({0.0f, promptY_});
}
