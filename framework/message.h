// A plain white text line of the story's windows.
#pragma once

#include <string_view>

#include "framework/sprite_component.h"

class Message : public SpriteComponent {
 public:
  Message(Actor* owner, int drawOrder, int font);
  ~Message() override;

  void Draw() override;
  void SetText(std::string_view text);
  const char* text() const { return text_; }

  int font;

 private:
  char text_[500] = {};
};
