// A component that draws. Every sprite sits in the game's draw list, kept in
// ascending draw order; equal orders keep their creation order.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/component.h"

class SpriteComponent : public Component {
 public:
  SpriteComponent(Actor* owner, int drawOrder);
  ~SpriteComponent() override;

  virtual void SetTexture(int handle);
  // Draws the texture centred on the owner's position plus the offset.
  virtual void Draw();

  int drawOrder() const { return drawOrder_; }
  int texture() const { return texture_; }
  const char* name() const { return name_; }
  void SetName(std::string_view name);

  float angle = 0.0f;  // radians, clockwise on screen
  float scale = 1.0f;
  uint8_t reverseX = 0;

 protected:
  // Takes the sprite off the draw list; safe to call more than once.
  void LeaveDrawList();

 private:
  char name_[52] = {};
  int drawOrder_;
  int texture_ = -1;
};
