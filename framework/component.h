// A part of an actor, owned by it and updated with it.
#pragma once

#include "framework/vector2.h"

class Actor;

class Component {
 public:
  explicit Component(Actor* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void ProcessKeyboard(const int* keys);
  virtual void ProcessInput(const int* buttons);
  virtual void ProcessMouse(const int* mouse);
  virtual void Update(float deltaTime);
  virtual void SetSize(Vector2 size);

  // A coordinate of exactly 0 leaves that axis as it is; the world position
  // is recomputed from the owner's current position.
  void SetOffset(Vector2 offset);

  Actor* owner() const { return owner_; }
  int updateOrder() const { return updateOrder_; }
  Vector2 offset() const { return offset_; }
  Vector2 size() const { return size_; }
  Vector2 worldPos() const { return worldPos_; }

 private:
  Actor* owner_;
  int updateOrder_ = 10;
  Vector2 offset_;
  Vector2 size_;
  Vector2 worldPos_;
};
