/*
 * Registers each sprite with its owner's game on construction and removes it on destruction.
 * Setting a texture also sizes the component to the image. Drawing is skipped while the owner is
 * hidden or no texture (-1) is set.
 */
#include "framework/sprite_component.h"

#include <algorithm>

#include "app/game.h"
#include "framework/actor.h"
#include "framework/fixed_text.h"
#include "platform/kit.h"

SpriteComponent::SpriteComponent(Actor* owner, int drawOrder)
    : Component(owner), drawOrder_(drawOrder) {
  owner->game()->AddSprite(this);
}

SpriteComponent::~SpriteComponent() { LeaveDrawList(); }

void SpriteComponent::LeaveDrawList() { owner()->game()->RemoveSprite(this); }

void SpriteComponent::SetName(std::string_view name) { CopyFixedText(name_, name); }

void SpriteComponent::SetTexture(int handle) {
  texture_ = handle;
  // -1 means no texture, so the size is left unchanged.
  if (handle == -1) return;
  int width = 0;
  int height = 0;
  GetImageSize(handle, &width, &height);
  SetSize({static_cast<float>(width), static_cast<float>(height)});
}

void SpriteComponent::Draw() {
  if (!owner()->visible || texture_ == -1) return;
  DrawImageRotatedF(owner()->x + offset().x, owner()->y + offset().y, scale, angle, texture_, 1,
                    reverseX, 0);
}
