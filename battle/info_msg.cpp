/*
 * Shows a one-line notice in a window box: Show sets the text, widens the box to fit and restarts
 * a two-second clock, and UpdateActor blanks and hides it once that clock passes.
 */
#include "battle/info_msg.h"

#include "app/game.h"
#include "app/globals.h"
#include "framework/draw_orders.h"
#include "platform/kit.h"

namespace {

constexpr float kShownSeconds = 2.0f;
// One full-width space: what a notice holds once its time is up.
constexpr const char* kBlankNotice = "\xE3\x80\x80";

}  // namespace

InfoMsg::InfoMsg(Game* game, SubGame*) : Actor(game) {
  auto* box = new WindBox(game, {640.0f, 165.5f}, {640.0f, 45.0f}, "trial/img/box/msg_box.png",
                          draw_order::kNotice);
  box_.Reset(box);
  text_ = new TextSpriteComponent(box, draw_order::kNotice);
  text_->font = font28;
  text_->colour = PackColor(200, 200, 200);
  text_->align = TextSpriteComponent::kCentre;
  // Half the font's size upwards centres the line on the box.
  text_->SetOffset({0.0f, -static_cast<float>(font28Size) / 2.0f});
  text_->SetText("");
  box->visible = 0;
}

InfoMsg::~InfoMsg() {
  if (WindBox* box = box_.get()) {
    game()->RemoveSprite(text_);
    box->SetState(1);
  }
}

void InfoMsg::Show(const char* text) {
  WindBox* box = box_.get();
  if (!box) return;
  text_->SetText(text);
  // The box is the text's width plus one font size of margin on each side; for example, a font
  // size of 28 and text 200 wide give 256.
  box->innerSize.x = 2.0f * static_cast<float>(font28Size) + text_->width;
  box->UpdateGeometry();
  stayTime_ = kShownSeconds;
  shownTime_ = 0.0f;
  box->visible = 1;
}

void InfoMsg::UpdateActor(float deltaTime) {
  shownTime_ += deltaTime;
  // Blanking goes through Show, which restarts the clock, so the blank-and-hide repeats every two
  // seconds rather than every frame.
  if (shownTime_ > stayTime_) {
    Show(kBlankNotice);
    if (WindBox* box = box_.get()) box->visible = 0;
  }
}
