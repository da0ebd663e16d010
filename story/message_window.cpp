// The runner's message window operations.
#include "story/message_window.h"

#include <cstring>
#include <string_view>

#include "app/game.h"
#include "app/globals.h"
#include "framework/draw_orders.h"
#include "framework/message.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "story/script_object.h"
#include "story/text_width.h"

namespace {

constexpr Vector2 kMessageBoxCentre = {640.0f, 643.0f};
constexpr Vector2 kMessageBoxSize = {1232.0f, 98.0f};
// Parked at these y values the boxes lie below the 720-pixel screen: a message box centred at 818
// with height 98 has its top at 769.
constexpr float kHiddenMessageBoxY = 818.0f;
constexpr float kHiddenNameTextY = 734.0f;
constexpr float kNameBoxRise = 37.333332f;
constexpr const char* kBoxImage = "trial/img/box/msg_box.png";

float InnerLeft(const WindBox& box) { return box.x - box.innerSize.x / 2.0f; }
float InnerTop(const WindBox& box) { return box.y - box.innerSize.y / 2.0f; }
float InnerBottom(const WindBox& box) { return box.y + box.innerSize.y / 2.0f; }

}  // namespace

void ScriptObject::BuildMessageWindow() {
  MessageWindow& w = messageWindow_;
  // With the box at (640, 643) sized 1232 by 98, left is 640 - 613 = 27 and top is 643 - 46 = 597,
  // so the name box is centred at (108, about 559.7).
  const float left = kMessageBoxCentre.x - (kMessageBoxSize.x - 6.0f) / 2.0f;
  const float top = kMessageBoxCentre.y - (kMessageBoxSize.y - 6.0f) / 2.0f;
  w.shownCentre = kMessageBoxCentre;
  w.nameAnchor = {kMessageBoxCentre.x, top};

  w.nameBox.Reset(new WindBox(game(), {left + 81.0f, top - kNameBoxRise}, {168.0f, 56.0f},
                              kBoxImage, draw_order::kMessageBox));
  // Both boxes are actors held through links, which is why the later operations test get() for
  // null before using them.
  w.messageBox.Reset(new WindBox(game(), kMessageBoxCentre, kMessageBoxSize, kBoxImage, draw_order::kMessageBox));

  const WindBox& nameBox = *w.nameBox.get();
  w.nameText = new Message(this, draw_order::kMessageText, font28);
  w.nameText->SetOffset({InnerLeft(nameBox) + 11.0f, InnerTop(nameBox) + 14.0f});
  for (int i = 0; i < 2; ++i) {
    w.lines[i] = new Message(this, draw_order::kMessageText, font28);
    // The two lines sit 42 pixels apart, at y 611 and 653 for the top of 597.
    w.lines[i]->SetOffset({left + 25.0f, top + 14.0f + 42.0f * static_cast<float>(i)});
  }
  w.nextIcon = new SpriteComponent(this, draw_order::kMessageText);
  w.nextIcon->SetTexture(LoadImageFile("trial/img/other/nexticon.png", 0));
  w.iconBase = InnerBottom(*w.messageBox.get()) + 3.0f;
  w.nextIcon->SetOffset({kMessageBoxCentre.x, w.iconBase});
  w.nextIcon->scale = 2.0f;
}

void ScriptObject::PlaceNameBox(float centreY) {
  if (WindBox* box = messageWindow_.nameBox.get()) {
    box->y = centreY;
    box->UpdateGeometry();
  }
  // The name text is parked even when the name box is already gone.
  messageWindow_.nameText->SetOffset({0.0f, kHiddenNameTextY});
}

void ScriptObject::ShowMessage(const char* text, float) {
  MessageWindow& w = messageWindow_;
  ClearMessageLines();
  // Expansion writes into the window's own 500-byte buffer, which the line layout below reads.
  game()->ExpandVariables(w.text, sizeof w.text, text);

  WindBox* box = w.messageBox.get();
  if (!box) return;
  box->x = w.shownCentre.x;
  box->y = w.shownCentre.y;
  box->UpdateGeometry();
  w.lines[0]->SetOffset({0.0f, InnerTop(*box) + 14.0f});
  w.lines[1]->SetOffset({0.0f, InnerTop(*box) + 56.0f});
  w.iconBase = InnerBottom(*box) + 3.0f;
  w.nextIcon->SetOffset({w.shownCentre.x, w.iconBase});

  // The whole text is laid out at once: what stands before the first "/n"
  // on line 1, the rest on line 2 (further "/n" are not shown either).
  w.layoutFlag = 2;
  std::string_view all(w.text);
  size_t split = all.find("/n");
  std::string second;
  if (split != std::string_view::npos) {
    std::string_view rest = all.substr(split + 2);
    for (size_t at; (at = rest.find("/n")) != std::string_view::npos; rest.remove_prefix(at + 2)) {
      second.append(rest.substr(0, at));
    }
    second.append(rest);
  }
  w.lines[0]->SetText(all.substr(0, split));
  w.lines[1]->SetText(second);
  w.layoutFlag = 0;
}

void ScriptObject::SetName(const char* text) {
  MessageWindow& w = messageWindow_;
  char work[kScriptLineSize];
  game()->ExpandVariables(work, sizeof work, text);

  WindBox* nameBox = w.nameBox.get();
  WindBox* messageBox = w.messageBox.get();
  if (nameBox && messageBox) {
    // The name box is sized to its text first, then moved so that its left inner edge lines up
    // with the message box's left inner edge; the geometry is refreshed after each step so the
    // name text offset reads the final inner box.
    nameBox->innerSize = {static_cast<float>(NameBoxTextWidth(work)), 56.0f};
    nameBox->UpdateGeometry();
    nameBox->x = w.nameAnchor.x - (messageBox->innerSize.x / 2.0f - nameBox->innerSize.x / 2.0f);
    nameBox->y = w.nameAnchor.y - kNameBoxRise;
    nameBox->UpdateGeometry();
    w.nameText->SetOffset({InnerLeft(*nameBox) + 11.0f, InnerTop(*nameBox) + 14.0f});
  }
  // The text is set even when either box is gone.
  w.nameText->SetText(work);
}

void ScriptObject::ClearName() {
  messageWindow_.nameText->SetText("");
  // Clearing a name empties its text and parks the box out of sight.
  PlaceNameBox(kHiddenNameBoxY);
}

void ScriptObject::ClearMessageLines() {
  for (Message* line : messageWindow_.lines) line->SetText("");
}

void ScriptObject::HideMessageWindow() {
  MessageWindow& w = messageWindow_;
  PlaceNameBox(kHiddenNameBoxY);
  WindBox* box = w.messageBox.get();
  if (!box) return;
  box->y = kHiddenMessageBoxY;
  box->UpdateGeometry();
  w.lines[0]->SetOffset({0.0f, InnerTop(*box) + 14.0f});
  w.lines[1]->SetOffset({0.0f, InnerTop(*box) + 56.0f});
  w.nextIcon->SetOffset({w.shownCentre.x, InnerBottom(*box) + 3.0f});
  // A scale of 0 both hides the icon and stops BobNextIcon from moving it.
  w.nextIcon->scale = 0.0f;
}

void ScriptObject::BobNextIcon(float deltaTime) {
  MessageWindow& w = messageWindow_;
  if (w.nextIcon->scale == 0.0f) return;
  w.nextIcon->SetOffset({0.0f, w.iconBase + w.iconPhase});
  // The phase grows 20 per second and restarts from 0 once past 10, so the icon drops about 10
  // pixels below its base and jumps back roughly every half second.
  w.iconPhase = (w.iconPhase > 10.0f ? 0.0f : w.iconPhase) + 20.0f * deltaTime;
}
