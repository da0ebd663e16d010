/*
 * Draws the stored text in white at the owner's position plus the offset, nothing while the owner
 * is hidden; SetText cuts at 499 bytes on a character boundary.
 */
#include "framework/message.h"

#include "framework/actor.h"
#include "framework/fixed_text.h"
#include "platform/kit.h"

Message::Message(Actor* owner, int drawOrder, int font) : SpriteComponent(owner, drawOrder), font(font) {}

Message::~Message() { LeaveDrawList(); }

void Message::SetText(std::string_view text) { CopyFixedText(text_, text); }

void Message::Draw() {
  if (!owner()->visible) return;
  DrawStringAt(owner()->x + offset().x, owner()->y + offset().y, text_, PackColor(255, 255, 255),
               font);
}
