/*
 * A component joins its owner's list in update order when made and leaves it when destroyed, which
 * the actor's destructor relies on to delete them one by one.
 */
#include "framework/component.h"

#include <algorithm>

#include "framework/actor.h"

Component::Component(Actor* owner) : owner_(owner) {
  std::vector<Component*>& list = owner_->components();
  // Inserted before the first with a larger order, so equal orders keep their order of creation.
  auto later = std::find_if(list.begin(), list.end(),
                            [this](const Component* c) { return c->updateOrder() > updateOrder_; });
  list.insert(later, this);
}

Component::~Component() {
  std::vector<Component*>& list = owner_->components();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Component::ProcessKeyboard(const int*) {}
void Component::ProcessInput(const int*) {}
void Component::ProcessMouse(const int*) {}
void Component::Update(float) {}
void Component::SetSize(Vector2 size) { size_ = size; }

void Component::SetOffset(Vector2 offset) {
  if (offset.x != 0.0f) offset_.x = offset.x;
  if (offset.y != 0.0f) offset_.y = offset.y;
  worldPos_ = {owner_->x + offset_.x, owner_->y + offset_.y};
}
