/*
 * A choice box built from ten Message lines, a WindBox frame and a CursorDraw highlight bar on one
 * actor. Setup lays these out for the given texts and opens the box. Hide moves everything off the
 * right edge and closes it. While the box is open and MainState is 0, Up and Down step the shared
 * index with wrap-around. Each update pulses the bar's alpha and puts the bar on the selected
 * line.
 */
#include "story/select_box.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/globals.h"
#include "framework/draw_orders.h"
#include "framework/message.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "story/text_width.h"

// The rectangle is centred on the owner's position plus the offset and blended with the current
// alpha. Blending is then switched off again for whatever draws next.
void CursorDraw::Draw() {
  const float cx = owner()->x + offset().x;
  const float cy = owner()->y + offset().y;
  const float halfW = size().x / 2.0f;
  const float halfH = size().y / 2.0f;
  SetBlendMode(kBlendAlpha, static_cast<int>(alpha));
  DrawRectSmooth(cx - halfW, cy - halfH, cx + halfW, cy + halfH, PackColor(255, 255, 255), 1, 1.0f);
  SetBlendMode(kBlendNone, 0);
}

// Ends with Hide, so a new box starts closed and off-screen.
SelectBox::SelectBox(Game* game) : Actor(game) {
  for (int i = 0; i < kMaxLines; ++i) lines_[i] = new Message(this, draw_order::kChoiceLines + i, font28);
  box_.Reset(new WindBox(game, {640.0f, 360.0f}, {100.0f, 100.0f}, "trial/img/box/other_box.png", draw_order::kChoiceBox));
  cursor_ = new CursorDraw(this, draw_order::kChoiceCursor);
  cursor_->SetSize({100.0f, 100.0f});
  cursor_->SetOffset({590.0f, 310.0f});
  Hide();
}

SelectBox::~SelectBox() {
  if (WindBox* box = box_.get()) box->SetState(1);
  for (Message* line : lines_) game()->RemoveSprite(line);
  game()->RemoveSprite(cursor_);
}

// Input counts only while the box is open and the "MainState" setting exists and is 0.
bool SelectBox::HasInput() const {
  const int* mainState = game()->IntSetting("MainState");
  return active_ && mainState && *mainState == 0;
}

// The count is clamped to 0..kMaxLines. Height is one font28 line per choice plus half a line.
// With a size of 28 and 3 choices, that is 98, the top is centre.y − 49, and line i sits at top +
// 9 + 28·i.
void SelectBox::Setup(const char (*texts)[kScriptLineSize], int count,
                      std::shared_ptr<int> selected, Vector2 centre) {
  count_ = std::clamp(count, 0, kMaxLines);
  selected_ = std::move(selected);
  *selected_ = 0;

  // Width starts at a minimum and grows to the widest expanded text.
  float width = static_cast<float>(3 * font19Size + 6);
  const float height = static_cast<float>(count_ * font28Size + font28Size / 2);
  const float top = centre.y - height / 2.0f;
  for (int i = 0; i < count_; ++i) {
    char work[kScriptLineSize];
    game()->ExpandVariables(work, sizeof work, texts[i]);
    const float textWidth = static_cast<float>(NameBoxTextWidth(work));
    width = std::max(width, textWidth);
    lines_[i]->SetText(work);
    lines_[i]->SetOffset({centre.x - textWidth / 2.0f + static_cast<float>(font28Size / 2),
                          top + 9.0f + static_cast<float>(i * font28Size)});
  }

  // Geometry is recomputed after the size change and again after the move, so the frame follows
  // both.
  if (WindBox* box = box_.get()) {
    box->innerSize = {width, height};
    box->UpdateGeometry();
    box->x = centre.x;
    box->y = centre.y;
    box->UpdateGeometry();
  }
  // The bar is 6 narrower than the box and one line high.
  cursor_->SetSize({width - 6.0f, static_cast<float>(font28Size)});
  cursor_->SetOffset({centre.x, top + static_cast<float>(font28Size) - 6.0f});
  active_ = 1;
}

void SelectBox::Hide() {
  active_ = 0;
  for (Message* line : lines_) {
    line->SetText(" ");
    line->SetOffset({1280.0f, 0.0f});
  }
  if (WindBox* box = box_.get()) {
    box->x = box->innerSize.x / 2.0f + 1286.0f;
    box->UpdateGeometry();
  }
  cursor_->SetOffset({cursor_->size().x / 2.0f + 1280.0f, 0.0f});
}

// Alpha climbs 100 per second from 120 to 200, then snaps back to 120, so one cycle lasts 0.8 s.
// The index is clamped so that a value out of range still names a line. An x offset of 0 keeps the
// bar on the actor's own x.
void SelectBox::UpdateActor(float deltaTime) {
  if (!HasInput() || !selected_) return;
  if (cursor_->alpha < 200.0f) {
    cursor_->alpha += 100.0f * deltaTime;
  } else {
    cursor_->alpha = 120.0f;
  }
  const int index = std::clamp(*selected_, 0, std::max(count_ - 1, 0));
  cursor_->SetOffset({0.0f, lines_[index]->offset().y + static_cast<float>(font28Size / 2)});
}

// A count of 0 returns first, so the modulo never divides by zero. Up from 0 with 3 choices gives
// (0 − 1 + 3) % 3 = 2.
void SelectBox::ProcessInput(const int*) {
  if (!HasInput() || count_ == 0 || !selected_) return;
  if (game()->ButtonOrKeyHit(IK_UP, kKeyUp)) {
    game()->PlaySound("se,CursorMove");
    *selected_ = (*selected_ - 1 + count_) % count_;
  } else if (game()->ButtonOrKeyHit(IK_DOWN, kKeyDown)) {
    game()->PlaySound("se,CursorMove");
    *selected_ = (*selected_ + 1) % count_;
  }
}
